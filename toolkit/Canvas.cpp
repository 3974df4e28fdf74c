#include "toolkit/Canvas.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <vector>
#include "toolkit/TextUtils.h"
#include "toolkit/graphics/Bitmap.h"
#include "toolkit/graphics/Graphic.h"

namespace {

// A row of a filled rounded rectangle: the columns [Left, Right) inside it.
struct TSpan {
  // Equal values, as in the default, mean that the row has no pixel inside.
  int Left = 0;
  int Right = 0;
};

// The columns of row y that lie inside the rectangle [l, r) x [t, b) whose
// corners are cut by an ellipse of ew x eh. A pixel is inside when its centre
// is, so the shape is symmetric and its right and bottom edges exclusive.
TSpan RoundedSpan(int l, int t, int r, int b, int ew, int eh, int y) {
  if (y < t || y >= b || r <= l) return {};
  // The early return above guarantees r > l and b > t, which std::clamp needs for its limits.
  // Negative sizes, which arise when a thick pen shrinks the inner ellipse, become 0 and give
  // square corners.
  ew = std::clamp(ew, 0, r - l);
  eh = std::clamp(eh, 0, b - t);
  if (ew == 0 || eh == 0) return {l, r};
  const double rx = ew / 2.0;
  const double ry = eh / 2.0;
  const double py = y + 0.5;
  // Stays 0 for rows between the upper and lower arcs, which span the full width; otherwise it is
  // the row centre's distance from the arc's centre line.
  double dy = 0;
  if (py < t + ry)
    dy = (t + ry) - py;
  else if (py > b - ry)
    dy = py - (b - ry);
  if (dy == 0) return {l, r};
  const double ratio = dy / ry;
  if (ratio > 1) return {};
  // Half the ellipse's width at this row. For a 10 x 10 circle at 0,0 and row 0, dy is 4.5, the
  // ratio 0.9 and dx about 2.18, so left is 3 and right 7: three pixels are cut on each side.
  const double dx = rx * std::sqrt(1 - ratio * ratio);
  // Keeps a pixel whose centre lies exactly on the curve inside, even when rounding in the square
  // root puts it a hair outside.
  constexpr double epsilon = 1e-9;
  const int left = static_cast<int>(std::ceil(l + rx - dx - 0.5 - epsilon));
  const int right = static_cast<int>(std::floor(r - rx + dx - 0.5 + epsilon)) + 1;
  return {std::max(left, l), std::min(right, r)};
}

// "&" prefixes resolved: the text shown and the positions of the characters
// to underline.
struct TShownText {
  QString Text;
  // Indexes into Text, not into the source string, whose "&" characters are gone.
  std::vector<int> Underlined;
};

// "&Save && E&xit" becomes "Save & Exit" with positions 0 and 8 underlined.
TShownText ResolvePrefixes(const QString& text, bool prefixes) {
  if (!prefixes) return {text, {}};
  TShownText shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) {
      shown.Text += text[i];
      continue;
    }
    // A lone "&" at the very end has nothing to underline and is dropped.
    if (i + 1 >= text.size()) break;
    ++i;
    if (text[i] != QLatin1Char('&')) shown.Underlined.push_back(static_cast<int>(shown.Text.size()));
    shown.Text += text[i];
  }
  return shown;
}

QStringList SplitLines(const QString& text, bool singleLine) {
  if (singleLine) return {text};
  QString normal = text;
  // Must come before the single "\r" is replaced, or each "\r\n" would count as two line breaks.
  normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  // Empty text still yields one empty line, so it measures one line high.
  return normal.split(QLatin1Char('\n'));
}

QStringList WrapWords(const QStringList& lines, const QFontMetrics& fm, int width) {
  QStringList wrapped;
  for (const QString& line : lines) {
    QString current;
    for (const QString& word : line.split(QLatin1Char(' '))) {
      const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
      // A line is broken only when it already holds something, so a word wider than the width gets
      // a line of its own and sticks out instead of looping or being cut.
      if (!current.isEmpty() && fm.horizontalAdvance(candidate) > width) {
        wrapped << current;
        current = word;
      } else {
        current = candidate;
      }
    }
    wrapped << current;
  }
  return wrapped;
}

// Whether the pen's dash pattern draws the step-th pixel along a line.
bool PenDraws(TPenStyle style, int step) {
  switch (style) {
    case psDot: return step % 2 == 0;
    case psDash: return step % 8 < 6;
    case psDashDot: return step % 12 < 6 || step % 12 == 8;
    case psDashDotDot: return step % 14 < 6 || step % 14 == 8 || step % 14 == 11;
    default: return true;
  }
}

// Bresenham's line without its end point: plot(x, y, step) for each pixel.
template <class TPlot>
void ForEachLinePixel(TPoint from, TPoint to, TPlot plot) {
  int x = from.X, y = from.Y;
  const int dx = std::abs(to.X - x), sx = x < to.X ? 1 : -1;
  const int dy = -std::abs(to.Y - y), sy = y < to.Y ? 1 : -1;
  int err = dx + dy;
  for (int step = 0; !(x == to.X && y == to.Y); ++step) {
    plot(x, y, step);
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

// The part of a picture that BrushCopy draws, with the transparent colour
// turned transparent (bsClear) or into the brush colour: what is transparent
// stays transparent when the part is scaled, so no edge takes on the colour.
QImage KeyedPart(const QImage& pixels, const TRect& source, int width, int height, uint32_t key, const TBrush& brush) {
  QImage part(width, height, QImage::Format_ARGB32);
  part.fill(Qt::transparent);
  const uint32_t brushRgb = ColorToQRgb(brush.Color()) | 0xFF000000u;
  for (int row = 0; row < height; ++row) {
    const int sy = source.Top + row;
    if (sy < 0 || sy >= pixels.height()) continue;
    const auto* line = reinterpret_cast<const uint32_t*>(pixels.constScanLine(sy));
    auto* out = reinterpret_cast<uint32_t*>(part.scanLine(row));
    for (int col = 0; col < width; ++col) {
      const int sx = source.Left + col;
      if (sx < 0 || sx >= pixels.width()) continue;
      const uint32_t rgb = line[sx];
      if ((rgb & 0xFFFFFF) != key)
        out[col] = rgb | 0xFF000000u;
      else if (brush.Style() != bsClear)
        out[col] = brushRgb;
    }
  }
  return part;
}

// Text at a device pixel ratio, in the smoothed font, spread evenly to the
// width it measures at ratio 1 (a few per cent more than its own): it then
// starts and ends where it does at ratio 1, so every layout made with those
// measurements holds, and its letters are evenly spaced at any ratio.
void DrawSmoothedText(QPainter& painter, const QFont& smooth, QPoint baseline, const QString& text, int width) {
  QTextLayout layout(text, smooth);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  const double natural = line.horizontalAdvance();
  const double spread = natural > 0 ? width / natural : 1.0;
  const QPointF origin(baseline.x(), baseline.y() - line.ascent());
  for (QGlyphRun run : layout.glyphRuns()) {
    QList<QPointF> positions = run.positions();
    for (QPointF& position : positions) position.setX(position.x() * spread);
    run.setPositions(positions);
    painter.drawGlyphRun(origin, run);
  }
}

}  // namespace

TCanvas::TCanvas(QImage* target) : FTarget(target) {}

const QImage& TCanvas::Image() const {
  // Gives the returned reference something lasting to point to when there is no target.
  static const QImage none;
  return FTarget ? *FTarget : none;
}

// A null image counts as no target, since it has no scan lines to write to.
bool TCanvas::HasTarget() const { return FTarget && !FTarget->isNull(); }

TDeviceScale TCanvas::Scale() const { return TDeviceScale(HasTarget() ? FTarget->devicePixelRatio() : 1.0); }

// The target's pixels as an image of ratio 1, for drawing in device pixels.
QImage TCanvas::DevicePixels() {
  return QImage(FTarget->bits(), FTarget->width(), FTarget->height(), FTarget->bytesPerLine(), FTarget->format());
}

TColor TCanvas::Pixel(int x, int y) const {
  const TDeviceScale scale = Scale();
  const int dx = scale.Centre(x);
  const int dy = scale.Centre(y);
  if (!HasTarget() || !FTarget->rect().contains(dx, dy)) return clNone;
  return QRgbToColor(FTarget->pixel(dx, dy));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  FillDeviceRect(Scale().Rect(Bounds(x, y, 1, 1)), ColorToQRgb(color));
}

// Clips to the image, so callers may pass any coordinates; a span that is empty or reversed after
// clipping writes nothing.
void TCanvas::FillSpan(int y, int x1, int x2, uint32_t rgb) {
  if (!HasTarget() || y < 0 || y >= FTarget->height()) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, FTarget->width());
  auto* line = reinterpret_cast<uint32_t*>(FTarget->scanLine(y));
  for (int x = x1; x < x2; ++x) line[x] = rgb;
}

void TCanvas::FillDeviceRect(const TRect& device, uint32_t rgb) {
  for (int y = device.Top; y < device.Bottom; ++y) FillSpan(y, device.Left, device.Right, rgb);
}

// A picture of another size than the rectangle is scaled smoothly.
void TCanvas::DrawDeviceImage(const TRect& device, const QImage& image) {
  QImage pixels = DevicePixels();
  QPainter painter(&pixels);
  painter.setRenderHint(QPainter::SmoothPixmapTransform,
                        image.width() != device.Width() || image.height() != device.Height());
  painter.drawImage(QRect(device.Left, device.Top, device.Width(), device.Height()), image);
}

void TCanvas::FillRect(const TRect& r) {
  if (FBrush.Style() == bsClear) return;
  FillDeviceRect(Scale().Rect(r), ColorToQRgb(FBrush.Color()));
}

void TCanvas::RasterRoundRect(const TRect& bounds, int w, int h, int penWidth) {
  const TDeviceScale scale = Scale();
  const TRect outer = scale.Rect(bounds);
  w = scale.Edge(w);
  h = scale.Edge(h);
  const bool framed = FPen.Style() != psClear;
  const int p = framed ? scale.LineWidth(penWidth) : 0;
  const uint32_t penRgb = ColorToQRgb(FPen.Color());
  const uint32_t brushRgb = ColorToQRgb(FBrush.Color());
  const bool filled = FBrush.Style() != bsClear;
  for (int y = outer.Top; y < outer.Bottom; ++y) {
    const TSpan o = RoundedSpan(outer.Left, outer.Top, outer.Right, outer.Bottom, w, h, y);
    if (o.Right <= o.Left) continue;
    const TSpan i =
        RoundedSpan(outer.Left + p, outer.Top + p, outer.Right - p, outer.Bottom - p, w - 2 * p, h - 2 * p, y);
    if (i.Right <= i.Left) {
      if (framed) FillSpan(y, o.Left, o.Right, penRgb);
      continue;
    }
    if (framed) {
      FillSpan(y, o.Left, i.Left, penRgb);
      FillSpan(y, i.Right, o.Right, penRgb);
    }
    if (filled) FillSpan(y, i.Left, i.Right, brushRgb);
  }
}

// The pen's figure: with psInsideFrame (or a one-pixel pen) inside the given
// bounds, otherwise centred on them.
static TRect PenBounds(int x1, int y1, int x2, int y2, const TPen& pen) {
  TRect r = Rect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
  if (pen.Style() != psInsideFrame && pen.Width() > 1) {
    // An odd width splits evenly round the edge pixel, an even one puts the extra pixel outside at
    // the left and top. A width of 3 gives 1 and 1, a width of 4 gives 2 and 1.
    const int before = pen.Width() / 2;
    const int after = (pen.Width() - 1) / 2;
    r = Rect(r.Left - before, r.Top - before, r.Right + after, r.Bottom + after);
  }
  return r;
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  RasterRoundRect(PenBounds(x1, y1, x2, y2, FPen), 0, 0, FPen.Width());
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int w, int h) {
  const TRect r = PenBounds(x1, y1, x2, y2, FPen);
  // The bounds grow by the pen width less one in both directions, so one value serves for both
  // axes. The corner ellipse grows with them to keep the curve centred on the requested outline.
  const int grow = r.Width() - std::abs(x2 - x1);
  RasterRoundRect(r, w + grow, h + grow, FPen.Width());
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  const TRect r = PenBounds(x1, y1, x2, y2, FPen);
  // An ellipse as large as the bounds makes the four corner arcs meet, leaving no straight edge.
  RasterRoundRect(r, r.Width(), r.Height(), FPen.Width());
}

void TCanvas::MoveTo(int x, int y) { FPenPos = Point(x, y); }

void TCanvas::LineTo(int x, int y) {
  LinePixels(FPenPos, Point(x, y));
  // The end pixel was not drawn, but the next line starts on it, so joined lines plot each joint
  // once.
  FPenPos = Point(x, y);
}

// The pen's square at each pixel of the line, its dash pattern counted along
// it. At a device pixel ratio a level or upright line covers the device
// pixels of its pixels; a slanted one runs through device pixels.
void TCanvas::LinePixels(TPoint from, TPoint to) {
  if (FPen.Style() == psClear || !HasTarget()) return;
  const TDeviceScale scale = Scale();
  if (!scale.IsUnit() && from.X != to.X && from.Y != to.Y) return SlantedDeviceLine(scale, from, to);
  const uint32_t rgb = ColorToQRgb(FPen.Color());
  const int w = FPen.Width();
  ForEachLinePixel(from, to, [&](int x, int y, int step) {
    if (PenDraws(FPen.Style(), step)) FillDeviceRect(scale.Rect(Bounds(x - w / 2, y - w / 2, w, w)), rgb);
  });
}

void TCanvas::SlantedDeviceLine(const TDeviceScale& scale, TPoint from, TPoint to) {
  const uint32_t rgb = ColorToQRgb(FPen.Color());
  const int w = scale.LineWidth(FPen.Width());
  const int stepsPerPixel = scale.LineWidth(1);
  auto corner = [&](TPoint p) { return Point(scale.Centre(p.X) - w / 2, scale.Centre(p.Y) - w / 2); };
  ForEachLinePixel(corner(from), corner(to), [&](int x, int y, int step) {
    if (PenDraws(FPen.Style(), step / stepsPerPixel)) FillDeviceRect(Bounds(x, y, w, w), rgb);
  });
}

// The seed is the device pixel at the centre of the given pixel.
void TCanvas::FloodFill(int x, int y, TColor boundary) {
  if (!HasTarget() || FBrush.Style() == bsClear) return;
  const int width = FTarget->width();
  const int height = FTarget->height();
  x = Scale().Centre(x);
  y = Scale().Centre(y);
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const uint32_t stop = ColorToQRgb(boundary) & 0xFFFFFF;
  const uint32_t fill = ColorToQRgb(FBrush.Color());
  auto pixelAt = [&](int px, int py) { return reinterpret_cast<uint32_t*>(FTarget->scanLine(py)) + px; };
  std::vector<uint8_t> done(static_cast<std::size_t>(width) * height, 0);
  auto open = [&](int px, int py) {
    return !done[static_cast<std::size_t>(py) * width + px] && ((*pixelAt(px, py)) & 0xFFFFFF) != stop;
  };
  if (!open(x, y)) return;
  // Scan-line fill: each popped seed fills its whole run, then seeds the
  // runs above and below it.
  std::vector<TPoint> seeds{Point(x, y)};
  while (!seeds.empty()) {
    const TPoint seed = seeds.back();
    seeds.pop_back();
    if (!open(seed.X, seed.Y)) continue;
    int left = seed.X, right = seed.X;
    while (left > 0 && open(left - 1, seed.Y)) --left;
    while (right + 1 < width && open(right + 1, seed.Y)) ++right;
    for (int px = left; px <= right; ++px) {
      *pixelAt(px, seed.Y) = fill;
      done[static_cast<std::size_t>(seed.Y) * width + px] = 1;
    }
    for (int ny : {seed.Y - 1, seed.Y + 1}) {
      if (ny < 0 || ny >= height) continue;
      for (int px = left; px <= right; ++px)
        if (open(px, ny) && (px == left || !open(px - 1, ny))) seeds.push_back(Point(px, ny));
    }
  }
}

void TCanvas::BrushCopy(const TRect& dest, const TBitmap& bitmap, const TRect& source, TColor color) {
  if (!HasTarget() || bitmap.Image().isNull()) return;
  const int width = std::min(dest.Width(), source.Width());
  const int height = std::min(dest.Height(), source.Height());
  if (width <= 0 || height <= 0) return;
  const QImage pixels = bitmap.Image().convertToFormat(QImage::Format_RGB32);
  const QImage part = KeyedPart(pixels, source, width, height, ColorToQRgb(color) & 0xFFFFFF, FBrush);
  DrawDeviceImage(Scale().Rect(Bounds(dest.Left, dest.Top, width, height)), part);
}

void TCanvas::DrawFocusRect(const TRect& r) {
  if (!HasTarget() || r.IsEmpty()) return;
  const TDeviceScale scale = Scale();
  InvertDottedOutline(scale.Rect(r), scale.LineWidth(1));
}

// Every pixel of the outline band once, so the mark is undone by drawing it
// again; dots and gaps are as long as the band is thick.
void TCanvas::InvertDottedOutline(const TRect& d, int thickness) {
  auto invert = [&](int x, int y) {
    if (((x / thickness + y / thickness) & 1) != 0) return;
    if (x < 0 || y < 0 || x >= FTarget->width() || y >= FTarget->height()) return;
    uint32_t& p = reinterpret_cast<uint32_t*>(FTarget->scanLine(y))[x];
    p = (p ^ 0x00FFFFFFu) | 0xFF000000u;
  };
  for (int y = d.Top; y < d.Bottom; ++y) {
    if (y < d.Top + thickness || y >= d.Bottom - thickness) {
      for (int x = d.Left; x < d.Right; ++x) invert(x, y);
      continue;
    }
    const int leftEnd = std::min(d.Left + thickness, d.Right);
    for (int x = d.Left; x < leftEnd; ++x) invert(x, y);
    for (int x = std::max(d.Right - thickness, leftEnd); x < d.Right; ++x) invert(x, y);
  }
}

void TCanvas::Draw(int x, int y, const TGraphic& graphic) {
  StretchDraw(Bounds(x, y, graphic.Width(), graphic.Height()), graphic);
}

// The picture is asked for at the device's size, so a JPEG decodes as fine as
// the screen shows it.
void TCanvas::StretchDraw(const TRect& r, const TGraphic& graphic) {
  if (!HasTarget() || r.IsEmpty() || graphic.Empty()) return;
  const TRect device = Scale().Rect(r);
  if (device.IsEmpty()) return;
  const QImage picture = graphic.ImageForSize(device.Width(), device.Height());
  if (picture.isNull()) return;
  DrawDeviceImage(device, picture);
}

int TCanvas::TextWidth(const std::string& text) const {
  return QFontMetrics(FFont.ToQFont()).horizontalAdvance(ToQString(text));
}

// The height of one line of the font, whatever the text holds, line breaks included.
int TCanvas::TextHeight(const std::string& /*text*/) const { return QFontMetrics(FFont.ToQFont()).height(); }

void TCanvas::TextOut(int x, int y, const std::string& text) {
  TRect r = Rect(x, y, x + TextWidth(text), y + TextHeight(text));
  DrawText(text, r, DT_NOPREFIX | DT_NOCLIP | DT_SINGLELINE);
  // DrawText leaves the rectangle alone without DT_CALCRECT, so Right is still the end of the
  // text, and a following LineTo starts there.
  FPenPos = Point(r.Right, y);
}

void TCanvas::DrawTextLine(QPainter& painter, const QFont& smooth, const QString& line, int x, int y, unsigned format) {
  const QFontMetrics fm(painter.font());
  const TShownText shown = ResolvePrefixes(line, (format & DT_NOPREFIX) == 0);
  const int width = fm.horizontalAdvance(shown.Text);
  if (FBrush.Style() != bsClear)
    painter.fillRect(QRect(x, y, width, fm.height()), QColor::fromRgb(ColorToQRgb(FBrush.Color())));
  const int baseline = y + fm.ascent();
  if (Scale().IsUnit())
    painter.drawText(QPoint(x, baseline), shown.Text);
  else
    DrawSmoothedText(painter, smooth, QPoint(x, baseline), shown.Text, width);
  for (int index : shown.Underlined) {
    const int from = x + fm.horizontalAdvance(shown.Text.left(index));
    const int to = from + fm.horizontalAdvance(shown.Text.mid(index, 1));
    const int underline = baseline + std::max(1, fm.underlinePos());
    painter.fillRect(QRect(from, underline, to - from, std::max(1, fm.lineWidth())), painter.pen().color());
  }
}

int TCanvas::DrawText(const std::string& text, TRect& r, unsigned format) {
  const QFont font = FFont.ToQFont();
  const QFontMetrics fm(font);
  QStringList lines = SplitLines(ToQString(text), (format & DT_SINGLELINE) != 0);
  if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) lines = WrapWords(lines, fm, r.Width());
  const int lineHeight = fm.height();
  const int total = lineHeight * static_cast<int>(lines.size());
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const QString& line : lines)
      widest = std::max(widest, fm.horizontalAdvance(ResolvePrefixes(line, (format & DT_NOPREFIX) == 0).Text));
    r.Right = r.Left + widest;
    r.Bottom = r.Top + total;
    return total;
  }
  if (!HasTarget()) return total;
  int y = r.Top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      y = r.Top + (r.Height() - lineHeight) / 2;
    else if (format & DT_BOTTOM)
      y = r.Bottom - lineHeight;
  }
  const QFont smooth = FFont.ToQFont(Scale().Ratio());
  QPainter painter(FTarget);
  painter.setRenderHint(QPainter::TextAntialiasing, !Scale().IsUnit());
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setFont(font);
  painter.setPen(QColor::fromRgb(ColorToQRgb(FFont.Color())));
  if (!(format & DT_NOCLIP)) painter.setClipRect(QRect(r.Left, r.Top, r.Width(), r.Height()));
  for (const QString& line : lines) {
    const int width = fm.horizontalAdvance(ResolvePrefixes(line, (format & DT_NOPREFIX) == 0).Text);
    int x = r.Left;
    if (format & DT_CENTER)
      x = r.Left + (r.Width() - width) / 2;
    else if (format & DT_RIGHT)
      x = r.Right - width;
    DrawTextLine(painter, smooth, line, x, y, format);
    y += lineHeight;
  }
  return total;
}
