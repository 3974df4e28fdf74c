#pragma once
// Reduces a picture that arrives row by row to a smaller size with an area
// (box) filter: every output pixel is the mean of the source area it covers,
// source pixels cut by its edges counted with the part inside. Nothing is
// dropped, so a fine pattern becomes its average instead of aliasing. Only
// one source row and two output rows are held besides the result.
#include <cstdint>
#include <vector>

#include "imaging/Raster.h"

// The size of a picture of width x height made to fit in maxWidth x maxHeight
// with its aspect ratio kept; never larger than the picture, never below 1.
struct TPictureSize {
  int Width = 0;
  int Height = 0;
  bool operator==(const TPictureSize&) const = default;
};
TPictureSize FitInBox(int width, int height, int maxWidth, int maxHeight);

class TBoxReducer {
public:
  // The result is at most as large as the source on each side.
  TBoxReducer(TPictureSize source, TPictureSize result, int channels);

  // The next source row, top to bottom: source width x channels samples.
  void AddRow(const std::uint8_t* row);
  int RowsAdded() const { return FSourceY; }
  TPictureSize ResultSize() const { return {FResult.Width, FResult.Height}; }
  // The reduced picture, once every source row was added.
  TRaster Take();

private:
  // How one source position along an axis falls on the output positions: all
  // on First with weight Weight, the rest of its unit weight on First + 1.
  struct TSpan {
    int First;
    float Weight;
  };
  static std::vector<TSpan> Spans(int sourceLength, int resultLength);
  void ReduceRow(const std::uint8_t* row);
  void ReduceRgbRow(const std::uint8_t* row);
  void CompleteRow();

  TPictureSize FSource;
  int FChannels;
  std::vector<TSpan> FColumns;
  std::vector<TSpan> FRows;
  std::vector<float> FReducedRow;  // the current source row reduced across
  std::vector<float> FCurrent;     // output row FOutputY, accumulating
  std::vector<float> FNext;        // output row FOutputY + 1, accumulating
  float FScale;                    // 1 / the source area of one output pixel
  int FSourceY = 0;
  int FOutputY = 0;
  TRaster FResult;
};
