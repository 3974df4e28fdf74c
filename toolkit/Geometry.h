/*
 * Plain integer value types with constexpr helpers; OffsetRect and InflateRect change the
 * rectangle passed in, and no function reorders swapped edges.
 */
#pragma once
// Points and rectangles in pixels. A rectangle's right and bottom edges are
// exclusive: Rect(0, 0, 10, 5) covers columns 0..9 and rows 0..4.
struct TPoint {
  int X = 0;
  int Y = 0;
  constexpr bool operator==(const TPoint&) const = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  constexpr int Width() const { return Right - Left; }
  constexpr int Height() const { return Bottom - Top; }
  // Inverted edges count as empty too, although Width or Height is then negative.
  constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  constexpr bool operator==(const TRect&) const = default;
};

constexpr TPoint Point(int x, int y) { return TPoint{x, y}; }
constexpr TRect Rect(int left, int top, int right, int bottom) { return TRect{left, top, right, bottom}; }
// Bounds(10, 20, 5, 5) gives edges 10, 20, 15, 25, so column 15 is outside.
constexpr TRect Bounds(int left, int top, int width, int height) {
  return TRect{left, top, left + width, top + height};
}
constexpr bool PtInRect(const TRect& r, TPoint p) {
  return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}
constexpr void OffsetRect(TRect& r, int dx, int dy) {
  r.Left += dx;
  r.Right += dx;
  r.Top += dy;
  r.Bottom += dy;
}
// Each side moves, so the width grows by 2 * dx; negative amounts shrink it.
constexpr void InflateRect(TRect& r, int dx, int dy) {
  r.Left -= dx;
  r.Right += dx;
  r.Top -= dy;
  r.Bottom += dy;
}
