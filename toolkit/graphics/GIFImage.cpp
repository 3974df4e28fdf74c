/*
 * Shows the first image of a GIF as a still picture. LoadFromFile checks the signature, has the
 * decoder deliver colour indices and a colour map, and composes them into a 32-bit image of the
 * full screen size, which SetImage takes over only when all steps have succeeded.
 */
#include "toolkit/graphics/GIFImage.h"

#include <new>
#include <vector>

#include "base/Exceptions.h"
#include "imaging/GifReader.h"
#include "toolkit/graphics/GraphicsTexts.h"
#include "toolkit/graphics/PictureFile.h"

namespace {

[[noreturn]] void RaiseInvalidGif() { throw EGIFError(std::string(MessageTexts::SGIFDecodeError)); }

void CheckVersion(const QByteArray& data) {
  // Checked outside ReadFirstImage, whose handler would replace this message with the general one.
  if (!data.startsWith("GIF87a") && !data.startsWith("GIF89a")) throw EGIFError(std::string(MessageTexts::SGIFVersion));
}

// The decoder's reasons for a damaged file are the wizard's one message.
TGifFirstImage ReadFirstImage(const QByteArray& data) {
  try {
    return ReadGifFirstImage(
        {reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())},
        MaxPicturePixels);
  } catch (const EGIFError&) {
    RaiseInvalidGif();
  } catch (const std::bad_alloc&) {
    RaiseInvalidGif();
  }
}

// Black beyond the colour map; the transparent index clear.
std::vector<QRgb> Palette(const TGifFirstImage& gif) {
  // All 256 entries exist, so any 8-bit index finds a colour: with a map of 4 colours, 4 to 255
  // stay black.
  std::vector<QRgb> palette(256, qRgb(0, 0, 0));
  for (std::size_t i = 0; i < gif.Colours.size() / 3; ++i)
    palette[i] = qRgb(gif.Colours[3 * i], gif.Colours[3 * i + 1], gif.Colours[3 * i + 2]);
  // Set after the map has been copied, since it has to override the colour stored there.
  if (gif.Transparent >= 0) palette[static_cast<std::size_t>(gif.Transparent)] = qRgba(0, 0, 0, 0);
  return palette;
}

// The image on its screen, which is transparent around it.
QImage Composed(const TGifFirstImage& gif) {
  QImage image(gif.ScreenWidth, gif.ScreenHeight, QImage::Format_ARGB32);
  if (image.isNull()) RaiseInvalidGif();
  // A new QImage's pixels are uninitialised, and the loop below writes only those the image
  // covers.
  image.fill(Qt::transparent);
  const std::vector<QRgb> palette = Palette(gif);
  const std::uint8_t* line = gif.Indices.data();
  for (int y = 0; y < gif.Height; ++y, line += gif.Width) {
    // The image may be smaller than the screen: one of 10 x 5 at Left 3, Top 2 fills columns 3 to
    // 12 of rows 2 to 6.
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(gif.Top + y)) + gif.Left;
    for (int x = 0; x < gif.Width; ++x) row[x] = palette[line[x]];
  }
  return image;
}

}  // namespace

std::unique_ptr<TGraphic> TGIFImage::NewInstance() { return std::make_unique<TGIFImage>(); }

void TGIFImage::LoadFromFile(const std::string& fileName) {
  const QByteArray data = ReadPictureFile(fileName);
  CheckVersion(data);
  SetImage(Composed(ReadFirstImage(data)));
}

std::unique_ptr<TGraphic> TGIFImage::Clone() const { return std::make_unique<TGIFImage>(*this); }
