/*
 * Binds a picture library at run time and turns its bitmaps into images the program owns. Open
 * resolves both exports and keeps one wrapper per path; SetActive puts a wrapper in a file-wide
 * pointer that Active returns, null until it is set. Load checks the bitmap, copies it and only
 * then gives it back.
 */
#include "toolkit/graphics/NViewLibrary.h"

#include <dlfcn.h>
#include <QLocale>
#include <map>
#include <memory>

#include "toolkit/graphics/PictureFile.h"

namespace {

TNViewLibrary* ActiveLibrary = nullptr;

bool BitmapIsSound(const NViewLibBitmap& bitmap) {
  // The products are taken in 64 bits because two 32-bit sides can overflow an int. The stride
  // test also rules out negative strides.
  return bitmap.Pixels && bitmap.Width > 0 && bitmap.Height > 0 &&
         std::int64_t{bitmap.Width} * bitmap.Height <= MaxPicturePixels &&
         bitmap.Stride >= 4 * std::int64_t{bitmap.Width};
}

QImage CopyBitmap(const NViewLibBitmap& bitmap) {
  QImage image(bitmap.Width, bitmap.Height, QImage::Format_ARGB32);
  if (image.isNull()) return image;
  for (int y = 0; y < bitmap.Height; ++y)
    std::copy_n(bitmap.Pixels + std::int64_t{y} * bitmap.Stride, 4 * bitmap.Width, image.scanLine(y));
  return image;
}

}  // namespace

TNViewLibrary* TNViewLibrary::Open(const std::string& path) {
  static std::map<std::string, std::unique_ptr<TNViewLibrary>> opened;
  // Only successes are stored, so a path that failed is tried again on the next call.
  if (const auto found = opened.find(path); found != opened.end()) return found->second.get();
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return nullptr;
  auto load = reinterpret_cast<NViewLibLoadFunction>(dlsym(handle, NVIEWLIB_LOAD_NAME));
  auto setLanguage = reinterpret_cast<NViewLibSetLanguageFunction>(dlsym(handle, NVIEWLIB_SET_LANGUAGE_NAME));
  if (!load || !setLanguage) {
    dlclose(handle);
    return nullptr;
  }
  auto& library = opened[path];
  library.reset(new TNViewLibrary(load, setLanguage));
  return library.get();
}

TNViewLibrary* TNViewLibrary::Active() { return ActiveLibrary; }

void TNViewLibrary::SetActive(TNViewLibrary* library) { ActiveLibrary = library; }

QImage TNViewLibrary::Load(const std::string& fileName) const {
  NViewLibBitmap* bitmap = FLoad(fileName.c_str());
  if (!bitmap) return {};
  QImage image = BitmapIsSound(*bitmap) ? CopyBitmap(*bitmap) : QImage();
  // A refused bitmap is released as well.
  if (bitmap->Release) bitmap->Release(bitmap);
  return image;
}

bool TNViewLibrary::SetLanguage(const std::string& language) const { return FSetLanguage(language.c_str()) != 0; }

std::string DefaultLanguageName() { return QLocale::languageToString(QLocale::system().language()).toStdString(); }
