#include "tests/fuzz/PictureHarness.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

#include "base/Exceptions.h"
#include "base/MessageTexts.h"
#include "imaging/ImagingTexts.h"
#include "imaging/PictureFacts.h"
#include "imaging/Thumbnailer.h"
#include "toolkit/graphics/AutodeskGraphic.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/GIFImage.h"
#include "toolkit/graphics/GraphicsTexts.h"
#include "toolkit/graphics/Icon.h"
#include "toolkit/graphics/JPEGImage.h"
#include "toolkit/graphics/PictureFile.h"
#include "toolkit/graphics/SGIGraphic.h"

namespace {

// A picture is only decoded again at a reduced scale when this small, so that
// one input cannot hold the fuzzer for long.
constexpr std::int64_t MaxRedrawPixels = std::int64_t{1} << 22;

struct TFormatEntry {
  TFuzzPictureFormat Format;
  std::string_view Name;
  TGraphicClass NewGraphic;
  std::vector<std::string_view> Messages;  // what its errors may say
  // JPEG pictures beyond the size limit load: they are only ever decoded at
  // a reduced scale that stays within it.
  bool LoadsBeyondTheLimit = false;
  // The album engine reads the format with the same decoder (through the
  // thumbnailer), so the format's target covers that path too.
  bool AlbumReadsIt = false;
};

const std::vector<TFormatEntry>& Formats() {
  using namespace MessageTexts;
  static const std::vector<TFormatEntry> formats = {
      {TFuzzPictureFormat::Jpeg, "jpeg", &TJPEGImage::NewInstance, {SJPEGError, SPictureTooLarge}, true, true},
      {TFuzzPictureFormat::Gif,
       "gif",
       &TGIFImage::NewInstance,
       {SGIFVersion, SGIFDecodeError, SPictureTooLarge},
       false,
       true},
      {TFuzzPictureFormat::Bmp, "bmp", &TBitmap::NewInstance, {SInvalidBitmap, SPictureTooLarge}, false, true},
      {TFuzzPictureFormat::Png, "png", nullptr, {}, false, true},
      {TFuzzPictureFormat::Heif, "heif", nullptr, {}, false, true},
      {TFuzzPictureFormat::Webp, "webp", nullptr, {}, false, true},
      {TFuzzPictureFormat::Tiff, "tiff", nullptr, {}, false, true},
      {TFuzzPictureFormat::Ico, "ico", &TIcon::NewInstance, {SInvalidIcon, SPictureTooLarge}},
      {TFuzzPictureFormat::Sgi, "sgi", &TSGIGraphic::NewInstance, {SInvalidSGIImage, SPictureTooLarge}},
      {TFuzzPictureFormat::Autodesk,
       "autodesk",
       &TAutodeskGraphic::NewInstance,
       {SInvalidAutodeskImage, SPictureTooLarge}},
  };
  return formats;
}

const TFormatEntry& EntryOf(TFuzzPictureFormat format) {
  for (const auto& entry : Formats())
    if (entry.Format == format) return entry;
  throw std::logic_error("unknown fuzz picture format");
}

// A file in memory that the decoders open by path, rewritten for every input.
class TMemoryFile {
public:
  TMemoryFile() : FHandle(memfd_create("velumbra-fuzz-picture", MFD_CLOEXEC)) {
    if (FHandle < 0) throw std::runtime_error("memfd_create failed");
    FPath = "/proc/self/fd/" + std::to_string(FHandle);
  }
  ~TMemoryFile() { close(FHandle); }
  TMemoryFile(const TMemoryFile&) = delete;
  TMemoryFile& operator=(const TMemoryFile&) = delete;

  int Handle() const { return FHandle; }
  const std::string& Hold(const std::uint8_t* data, std::size_t size) {
    if (ftruncate(FHandle, 0) != 0) throw std::runtime_error("ftruncate failed");
    std::size_t done = 0;
    while (done < size) {
      const ssize_t written = pwrite(FHandle, data + done, size - done, static_cast<off_t>(done));
      if (written <= 0) throw std::runtime_error("pwrite failed");
      done += static_cast<std::size_t>(written);
    }
    return FPath;
  }

private:
  int FHandle;
  std::string FPath;
};

TFuzzVerdict CheckError(const TFormatEntry& entry, const std::string& message) {
  for (const std::string_view format : entry.Messages)
    if (MatchesMessageFormat(message, format)) return {};
  return "unexpected message \"" + message + "\"";
}

TFuzzVerdict CheckDrawing(const TGraphic& graphic, int width, int height) {
  const QImage image = graphic.ImageForSize(width, height);
  if (image.isNull()) return "no image to draw into a box of " + std::to_string(width) + " x " + std::to_string(height);
  if (std::int64_t{image.width()} * image.height() > MaxPicturePixels) return "decoded a picture beyond the size limit";
  return {};
}

TFuzzVerdict CheckLoaded(const TFormatEntry& entry, const TGraphic& graphic) {
  // Held in 64 bits so that the product of two int-sized sides does not overflow: 65536 x 65536
  // would not fit in an int.
  const std::int64_t width = graphic.Width();
  const std::int64_t height = graphic.Height();
  if (width <= 0 || height <= 0) return "loaded an empty picture";
  if (width * height > MaxPicturePixels && !entry.LoadsBeyondTheLimit) return "loaded a picture beyond the size limit";
  const auto copy = graphic.Clone();
  if (copy->Width() != width || copy->Height() != height) return "copy differs in size";
  // This box is tried even for a picture beyond the limit, where CheckDrawing still requires the
  // decoded image to stay within it.
  if (auto verdict = CheckDrawing(graphic, 16, 16); !verdict.empty()) return verdict;
  // The box is just over half of each side, 51 x 31 for 100 x 60, and at least 1 x 1. Drawing the
  // copy also tests that it holds usable picture data.
  if (width * height <= MaxRedrawPixels)
    return CheckDrawing(*copy, static_cast<int>(width / 2 + 1), static_cast<int>(height / 2 + 1));
  return {};
}

// What the thumbnailer's errors may say.
constexpr std::string_view ThumbnailMessages[] = {
    MessageTexts::SJPEGDamaged,      MessageTexts::SGIFDamaged,           MessageTexts::SBMPDamaged,
    MessageTexts::SPNGDamaged,       MessageTexts::SHEIFDamaged,          MessageTexts::SWebPDamaged,
    MessageTexts::STIFFDamaged,      MessageTexts::SImagePictureTooLarge, MessageTexts::SImageTooLargeToDecode,
    MessageTexts::SJPEGTooManyScans,
};

// The album's thumbnail of the input: written within its box, or refused
// with one of the thumbnailer's messages.
TFuzzVerdict CheckThumbnail(const TMemoryFile& source, std::string* refusal) {
  static TMemoryFile destination;
  constexpr int Size = 64;
  try {
    destination.Hold(nullptr, 0);
    const std::optional<TPictureSize> written = WriteThumbnail(source.Handle(), destination.Handle(), Size);
    if (written && (written->Width < 1 || written->Height < 1 || written->Width > Size || written->Height > Size))
      return "thumbnail of " + std::to_string(written->Width) + " x " + std::to_string(written->Height);
    return {};
  } catch (const EInvalidGraphic& e) {
    if (refusal) *refusal = e.Message();
    for (const std::string_view format : ThumbnailMessages)
      if (MatchesMessageFormat(e.Message(), format)) return {};
    return "unexpected thumbnail message \"" + e.Message() + "\"";
  } catch (...) {
    return "thumbnail raised " + DescribeCurrentException();
  }
}

// What the modern album's pages tell of the input, read as the album reads
// it (the start of the file, and where HEIF, WebP and TIFF keep their
// metadata): never a crash, and no size without both sides.
TFuzzVerdict CheckFacts(const TMemoryFile& source) {
  const TPictureFacts facts = ReadPictureFacts(source.Handle());
  if (facts.Width < 0 || facts.Height < 0 || (facts.Width == 0) != (facts.Height == 0))
    return "facts of " + std::to_string(facts.Width) + " x " + std::to_string(facts.Height);
  return {};
}

TFuzzVerdict CheckGraphic(const TFormatEntry& entry, const std::string& path, std::string* refusal) {
  const std::unique_ptr<TGraphic> graphic = entry.NewGraphic();
  try {
    graphic->LoadFromFile(path);
  } catch (const EInvalidGraphic& e) {
    if (refusal) *refusal = e.Message();
    if (!graphic->Empty()) return "a failed load left a picture behind";
    return CheckError(entry, e.Message());
  } catch (...) {
    return "load raised " + DescribeCurrentException();
  }
  try {
    return CheckLoaded(entry, *graphic);
  } catch (...) {
    return "drawing raised " + DescribeCurrentException();
  }
}

}  // namespace

std::string_view FuzzPictureFormatName(TFuzzPictureFormat format) { return EntryOf(format).Name; }

TFuzzVerdict CheckPictureBytes(TFuzzPictureFormat format, const std::uint8_t* data, std::size_t size,
                               std::string* refusal) {
  static TMemoryFile file;
  const TFormatEntry& entry = EntryOf(format);
  const std::string& path = file.Hold(data, size);
  if (!entry.NewGraphic) {
    TFuzzVerdict verdict = CheckThumbnail(file, refusal);
    return verdict.empty() ? CheckFacts(file) : verdict;
  }
  TFuzzVerdict verdict = CheckGraphic(entry, path, refusal);
  // The wizard's refusal is the one reported; the thumbnailer's is only checked.
  if (verdict.empty() && entry.AlbumReadsIt) verdict = CheckThumbnail(file, nullptr);
  if (verdict.empty() && entry.AlbumReadsIt) verdict = CheckFacts(file);
  return verdict;
}
