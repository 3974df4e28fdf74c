#include "SGIGraphic.h"

#include <vector>

#include "ByteReader.h"
#include "Exceptions.h"
#include "MessageTexts.h"
#include "PictureFile.h"

namespace {

constexpr int Magic = 474;
constexpr std::int64_t HeaderBytes = 512;
constexpr int Verbatim = 0;
constexpr int RunLength = 1;
constexpr int NormalColorMap = 0;

struct TSGIHeader {
  int Storage = 0;
  int Width = 0;
  int Height = 0;
  int Channels = 0;
};

[[noreturn]] void RaiseInvalidSGI() {
  throw EInvalidGraphic(std::string(MessageTexts::SInvalidSGIImage));
}

TSGIHeader ReadHeader(const QByteArray& data) {
  TByteReader in(data);
  const int magic = in.U16BE();
  TSGIHeader header;
  header.Storage = in.U8();
  const int bytesPerChannel = in.U8();
  const int dimension = in.U16BE();
  header.Width = in.U16BE();
  header.Height = dimension == 1 ? 1 : in.U16BE();
  in.Seek(10);
  header.Channels = dimension == 3 ? in.U16BE() : 1;
  in.Seek(104);
  const std::uint32_t colorMap = in.U32BE();
  if (!in.Ok() || magic != Magic || (header.Storage != Verbatim && header.Storage != RunLength) ||
      bytesPerChannel != 1 || dimension < 1 || dimension > 3 || header.Width == 0 || header.Height == 0 ||
      header.Channels < 1 || header.Channels > 4 || colorMap != NormalColorMap)
    RaiseInvalidSGI();
  CheckPictureSize(header.Width, header.Height);
  return header;
}

// One run-length row: a count byte with the high bit set copies that many
// bytes, without it repeats the next byte that many times; 0 ends the row.
void DecodeRunLengthRow(const QByteArray& data, std::int64_t start, std::int64_t length, std::uint8_t* row,
                        int width) {
  if (start < HeaderBytes || length < 0 || start > data.size() || length > data.size() - start) RaiseInvalidSGI();
  const auto* in = reinterpret_cast<const std::uint8_t*>(data.constData()) + start;
  const auto* end = in + length;
  int x = 0;
  while (in < end) {
    const int packet = *in++;
    const int count = packet & 0x7F;
    if (count == 0) break;
    if (x + count > width) RaiseInvalidSGI();
    if (packet & 0x80) {
      if (end - in < count) RaiseInvalidSGI();
      for (int i = 0; i < count; ++i) row[x++] = *in++;
    } else {
      if (in == end) RaiseInvalidSGI();
      const std::uint8_t value = *in++;
      for (int i = 0; i < count; ++i) row[x++] = value;
    }
  }
  if (x != width) RaiseInvalidSGI();
}

// The channel planes one after another, each plane's rows from the bottom up.
std::vector<std::uint8_t> ReadPlanes(const QByteArray& data, const TSGIHeader& header) {
  const std::int64_t rows = std::int64_t{header.Height} * header.Channels;
  std::vector<std::uint8_t> planes(static_cast<std::size_t>(rows * header.Width));
  if (header.Storage == Verbatim) {
    if (data.size() - HeaderBytes < static_cast<std::int64_t>(planes.size())) RaiseInvalidSGI();
    std::copy_n(data.constData() + HeaderBytes, planes.size(), reinterpret_cast<char*>(planes.data()));
    return planes;
  }
  TByteReader starts(data, HeaderBytes);
  TByteReader lengths(data, HeaderBytes + 4 * rows);
  for (std::int64_t row = 0; row < rows; ++row) {
    const std::int64_t start = starts.U32BE();
    const std::int64_t length = lengths.U32BE();
    if (!lengths.Ok()) RaiseInvalidSGI();
    DecodeRunLengthRow(data, start, length, planes.data() + row * header.Width, header.Width);
  }
  return planes;
}

QImage ComposeImage(const std::vector<std::uint8_t>& planes, const TSGIHeader& header) {
  QImage image(header.Width, header.Height, QImage::Format_ARGB32);
  if (image.isNull()) RaiseInvalidSGI();
  const std::size_t planeSize = std::size_t{static_cast<std::size_t>(header.Width)} * header.Height;
  auto channel = [&](int c, int x, int sourceRow) {
    return planes[c * planeSize + static_cast<std::size_t>(sourceRow) * header.Width + x];
  };
  for (int y = 0; y < header.Height; ++y) {
    const int sourceRow = header.Height - 1 - y;
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < header.Width; ++x) {
      const int grey = channel(0, x, sourceRow);
      switch (header.Channels) {
        case 1: row[x] = qRgb(grey, grey, grey); break;
        case 2: row[x] = qRgba(grey, grey, grey, channel(1, x, sourceRow)); break;
        case 3: row[x] = qRgb(grey, channel(1, x, sourceRow), channel(2, x, sourceRow)); break;
        default:
          row[x] = qRgba(grey, channel(1, x, sourceRow), channel(2, x, sourceRow), channel(3, x, sourceRow));
      }
    }
  }
  return image;
}

}  // namespace

std::unique_ptr<TGraphic> TSGIGraphic::NewInstance() {
  return std::make_unique<TSGIGraphic>();
}

void TSGIGraphic::LoadFromFile(const std::string& fileName) {
  const QByteArray data = ReadPictureFile(fileName);
  const TSGIHeader header = ReadHeader(data);
  FImage = ComposeImage(ReadPlanes(data, header), header);
}

std::unique_ptr<TGraphic> TSGIGraphic::Clone() const {
  return std::make_unique<TSGIGraphic>(*this);
}

QImage TSGIGraphic::ImageForSize(int, int) const {
  return FImage;
}
