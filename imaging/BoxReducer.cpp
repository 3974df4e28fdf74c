#include "imaging/BoxReducer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

TPictureSize FitInBox(int width, int height, int maxWidth, int maxHeight) {
  if (width <= maxWidth && height <= maxHeight) return {width, height};
  // The side that limits the fit gets the box's length exactly; the other
  // keeps the ratio, rounded to the nearest pixel.
  const std::int64_t w = width, h = height;
  if (w * maxHeight >= h * maxWidth) {
    const auto fitted = static_cast<int>((h * maxWidth + w / 2) / w);
    return {maxWidth, std::max(1, fitted)};
  }
  const auto fitted = static_cast<int>((w * maxHeight + h / 2) / h);
  return {std::max(1, fitted), maxHeight};
}

// Positions are measured in units of 1 / (source length x result length), so
// every edge falls on a whole number and the weights are exact fractions.
std::vector<TBoxReducer::TSpan> TBoxReducer::Spans(int sourceLength, int resultLength) {
  std::vector<TSpan> spans(static_cast<std::size_t>(sourceLength));
  const std::int64_t source = sourceLength, result = resultLength;
  for (std::int64_t i = 0; i < source; ++i) {
    const std::int64_t first = i * result / source;
    const std::int64_t edge = (first + 1) * source;  // the end of output pixel `first`
    const std::int64_t start = i * result, end = (i + 1) * result;
    const float weight = edge < end ? static_cast<float>(edge - start) / static_cast<float>(result) : 1.0f;
    spans[static_cast<std::size_t>(i)] = {static_cast<int>(first), weight};
  }
  return spans;
}

TBoxReducer::TBoxReducer(TPictureSize source, TPictureSize result, int channels)
    : FSource(source),
      FChannels(channels),
      FColumns(Spans(source.Width, result.Width)),
      FRows(Spans(source.Height, result.Height)),
      // One spare pixel at the end takes the zero-weight share of the last
      // source pixel, which spares the inner loop a test.
      FReducedRow(static_cast<std::size_t>(result.Width + 1) * static_cast<std::size_t>(channels)),
      FCurrent(FReducedRow.size()),
      FNext(FReducedRow.size()),
      FScale(static_cast<float>(static_cast<double>(result.Width) * result.Height /
                                (static_cast<double>(source.Width) * source.Height))),
      FResult(result.Width, result.Height, channels) {}

// A source pixel adds to its output pixel and, by the rest of its weight, to
// the next one; with no enlarging, each source pixel's output pixel is its
// predecessor's or the one after it. So the two pixels being summed are held
// in registers and stored once each, the sums added in the same order as
// one addition at a time into the row would, to the last bit.
void TBoxReducer::ReduceRgbRow(const std::uint8_t* row) {
  float* out = FReducedRow.data();
  int current = 0;
  float r0 = 0, g0 = 0, b0 = 0;  // the output pixel `current`
  float r1 = 0, g1 = 0, b1 = 0;  // the one after it
  for (const TSpan& span : FColumns) {
    if (span.First != current) {
      out[current * 3] = r0, out[current * 3 + 1] = g0, out[current * 3 + 2] = b0;
      r0 = r1, g0 = g1, b0 = b1;
      r1 = g1 = b1 = 0;
      current = span.First;
    }
    const float w = span.Weight, rest = 1.0f - w;
    const float r = row[0], g = row[1], b = row[2];
    r0 += r * w, g0 += g * w, b0 += b * w;
    r1 += r * rest, g1 += g * rest, b1 += b * rest;
    row += 3;
  }
  out[current * 3] = r0, out[current * 3 + 1] = g0, out[current * 3 + 2] = b0;
  out[current * 3 + 3] = r1, out[current * 3 + 4] = g1, out[current * 3 + 5] = b1;
}

void TBoxReducer::ReduceRow(const std::uint8_t* row) {
  if (FChannels == 3 && FColumns.size() >= FReducedRow.size() / 3 - 1) {
    ReduceRgbRow(row);
    return;
  }
  std::fill(FReducedRow.begin(), FReducedRow.end(), 0.0f);
  float* out = FReducedRow.data();
  if (FChannels == 3) {
    for (const TSpan& span : FColumns) {
      float* here = out + span.First * 3;
      const float w = span.Weight, rest = 1.0f - w;
      const float r = row[0], g = row[1], b = row[2];
      here[0] += r * w, here[1] += g * w, here[2] += b * w;
      here[3] += r * rest, here[4] += g * rest, here[5] += b * rest;
      row += 3;
    }
    return;
  }
  for (const TSpan& span : FColumns) {
    float* here = out + span.First;
    const float value = *row++;
    here[0] += value * span.Weight;
    here[1] += value * (1.0f - span.Weight);
  }
}

void TBoxReducer::AddRow(const std::uint8_t* row) {
  if (FSourceY >= FSource.Height) return;
  if (FResult.Width == FSource.Width && FResult.Height == FSource.Height) {
    std::memcpy(FResult.Row(FSourceY++), row, FResult.RowBytes());
    return;
  }
  ReduceRow(row);
  const TSpan span = FRows[static_cast<std::size_t>(FSourceY++)];
  while (FOutputY < span.First) CompleteRow();
  const float w = span.Weight, rest = 1.0f - w;
  const std::size_t count = FReducedRow.size();
  // Most rows lie wholly inside one output row: they add nothing to the next.
  if (rest == 0.0f) {
    for (std::size_t i = 0; i < count; ++i) FCurrent[i] += FReducedRow[i] * w;
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    FCurrent[i] += FReducedRow[i] * w;
    FNext[i] += FReducedRow[i] * rest;
  }
}

void TBoxReducer::CompleteRow() {
  if (FOutputY >= FResult.Height) return;
  std::uint8_t* out = FResult.Row(FOutputY);
  const std::size_t count = FResult.RowBytes();
  for (std::size_t i = 0; i < count; ++i)
    out[i] = static_cast<std::uint8_t>(std::clamp(FCurrent[i] * FScale + 0.5f, 0.0f, 255.0f));
  FCurrent.swap(FNext);
  std::fill(FNext.begin(), FNext.end(), 0.0f);
  ++FOutputY;
}

TRaster TBoxReducer::Take() {
  if (!(FResult.Width == FSource.Width && FResult.Height == FSource.Height))
    while (FOutputY < FResult.Height) CompleteRow();
  return std::move(FResult);
}
