/*
 * Decodes an SGI image held whole in memory into one Qt image. LoadFromFile reads the bytes,
 * ReadHeader checks the fixed fields, and ReadImage asks TSGIRows for the channel bytes of one row
 * at a time and packs them into pixels. The data size or the row table is checked against the file
 * before the image is allocated. Damaged input raises EInvalidGraphic, and SetImage comes last, so
 * a failed load keeps the image held before.
 */
#include "toolkit/graphics/SGIGraphic.h"

#include <vector>

#include "base/Exceptions.h"
#include "toolkit/graphics/ByteReader.h"
#include "toolkit/graphics/GraphicsTexts.h"
#include "toolkit/graphics/PictureFile.h"

namespace {

constexpr int Magic = 474;
// The pixel data or the row table begins here. The row starts in that table count from the
// beginning of the file, not from this point.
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

[[noreturn]] void RaiseInvalidSGI() { throw EInvalidGraphic(std::string(MessageTexts::SInvalidSGIImage)); }

TSGIHeader ReadHeader(const QByteArray& data) {
  TByteReader in(data);
  const int magic = in.U16BE();
  TSGIHeader header;
  header.Storage = in.U8();
  const int bytesPerChannel = in.U8();
  const int dimension = in.U16BE();
  header.Width = in.U16BE();
  // A one-dimensional picture is a single row and its height field is not read, which is why the
  // channel count is reached by Seek and not by reading on.
  header.Height = dimension == 1 ? 1 : in.U16BE();
  in.Seek(10);
  header.Channels = dimension == 3 ? in.U16BE() : 1;
  in.Seek(104);
  const std::uint32_t colorMap = in.U32BE();
  // All fields are read first and judged together, so a header cut short is caught here through
  // Ok().
  if (!in.Ok() || magic != Magic || (header.Storage != Verbatim && header.Storage != RunLength) ||
      bytesPerChannel != 1 || dimension < 1 || dimension > 3 || header.Width == 0 || header.Height == 0 ||
      header.Channels < 1 || header.Channels > 4 || colorMap != NormalColorMap)
    RaiseInvalidSGI();
  CheckPictureSize(header.Width, header.Height);
  return header;
}

// One run-length row: a count byte with the high bit set copies that many
// bytes, without it repeats the next byte that many times; 0 ends the row.
void DecodeRunLengthRow(const QByteArray& data, std::int64_t start, std::int64_t length, std::uint8_t* row, int width) {
  // The start is tested against the file size first, so the subtraction cannot go negative when
  // the length is compared with what is left.
  if (start < HeaderBytes || length < 0 || start > data.size() || length > data.size() - start) RaiseInvalidSGI();
  const auto* in = reinterpret_cast<const std::uint8_t*>(data.constData()) + start;
  const auto* end = in + length;
  int x = 0;
  while (in < end) {
    const int packet = *in++;
    // For example, 0x83 copies the next three bytes, while 0x05 followed by 0xFF writes 0xFF five
    // times. Both 0x00 and 0x80 give a count of zero and end the row.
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
  // A row has to fill the width exactly, whether it ended with a zero count or ran out of bytes; a
  // short one would leave bytes of an earlier row in the reused buffer.
  if (x != width) RaiseInvalidSGI();
}

// The rows of one picture row, one per channel, side by side in the buffer.
// Verbatim files hold the channel planes one after another; run-length files
// a table of each row's start and length. Rows count from the bottom.
class TSGIRows {
public:
  // Keeps references to the data and the header, so both must outlive this object.
  TSGIRows(const QByteArray& data, const TSGIHeader& header)
      : FData(data), FHeader(header), FBuffer(static_cast<std::size_t>(header.Width) * header.Channels) {
    const std::int64_t rows = std::int64_t{header.Height} * header.Channels;
    const std::int64_t needed = header.Storage == Verbatim ? rows * header.Width : 8 * rows;
    if (data.size() - HeaderBytes < needed) RaiseInvalidSGI();
    if (header.Storage == RunLength) CheckRowTable(rows);
  }

  // Returns the reused buffer, which the next call overwrites. The row number counts as in the
  // file and must lie between 0 and Height - 1.
  const std::uint8_t* Channels(int sourceRow) {
    for (int c = 0; c < FHeader.Channels; ++c) {
      const std::int64_t row = std::int64_t{c} * FHeader.Height + sourceRow;
      std::uint8_t* target = FBuffer.data() + std::size_t{static_cast<std::size_t>(c)} * FHeader.Width;
      if (FHeader.Storage == Verbatim) {
        std::copy_n(FData.constData() + HeaderBytes + row * FHeader.Width, FHeader.Width, target);
        continue;
      }
      const std::int64_t rows = std::int64_t{FHeader.Height} * FHeader.Channels;
      // With a height of 10 and three channels there are 30 rows: starts at 512, lengths at 632.
      // Row 4 of channel 2 is entry 24, so its start is read at 608 and its length at 728.
      TByteReader table(FData, HeaderBytes + 4 * row);
      const std::int64_t start = table.U32BE();
      table.Seek(HeaderBytes + 4 * (rows + row));
      const std::int64_t length = table.U32BE();
      DecodeRunLengthRow(FData, start, length, target, FHeader.Width);
    }
    return FBuffer.data();
  }

private:
  // Every row lies inside the file: checked before the picture is allocated.
  void CheckRowTable(std::int64_t rows) const {
    TByteReader starts(FData, HeaderBytes), lengths(FData, HeaderBytes + 4 * rows);
    for (std::int64_t row = 0; row < rows; ++row) {
      const std::int64_t start = starts.U32BE(), length = lengths.U32BE();
      // Row data may not reach into the header or the two tables, which take eight bytes per row
      // together. Both values come from 32 bits, so their 64-bit sum cannot overflow.
      if (start < HeaderBytes + 8 * rows || length < 1 || start + length > FData.size()) RaiseInvalidSGI();
    }
  }

  const QByteArray& FData;
  const TSGIHeader& FHeader;
  std::vector<std::uint8_t> FBuffer;
};

QImage ReadImage(const QByteArray& data, const TSGIHeader& header) {
  TSGIRows rows(data, header);
  QImage image(header.Width, header.Height, QImage::Format_ARGB32);
  if (image.isNull()) RaiseInvalidSGI();
  const std::size_t width = static_cast<std::size_t>(header.Width);
  for (int y = 0; y < header.Height; ++y) {
    // The last row in the file is the top of the picture: with a height of 10, y = 0 asks for row
    // 9.
    const std::uint8_t* in = rows.Channels(header.Height - 1 - y);
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (std::size_t x = 0; x < width; ++x) {
      const int first = in[x];
      switch (header.Channels) {
        case 1: row[x] = qRgb(first, first, first); break;
        // The channels lie width bytes apart in the buffer; with two of them the second is the
        // alpha.
        case 2: row[x] = qRgba(first, first, first, in[width + x]); break;
        case 3: row[x] = qRgb(first, in[width + x], in[2 * width + x]); break;
        default: row[x] = qRgba(first, in[width + x], in[2 * width + x], in[3 * width + x]);
      }
    }
  }
  return image;
}

}  // namespace

std::unique_ptr<TGraphic> TSGIGraphic::NewInstance() { return std::make_unique<TSGIGraphic>(); }

void TSGIGraphic::LoadFromFile(const std::string& fileName) {
  const QByteArray data = ReadPictureFile(fileName);
  const TSGIHeader header = ReadHeader(data);
  SetImage(ReadImage(data, header));
}

std::unique_ptr<TGraphic> TSGIGraphic::Clone() const { return std::make_unique<TSGIGraphic>(*this); }
