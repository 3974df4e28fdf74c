/*
 * Builds edges from one-pixel lines. EdgeLines turns the flag word into colour pairs, outer first,
 * and FrameStrips paints one pair and shrinks the rectangle, so that the next line lands just
 * inside it. The strip geometry is shared, with one fill function for the canvas and one for
 * QPainter, so both give the same pixels.
 */
#include "toolkit/stdctrls/Edges.h"

#include <QPainter>
#include <vector>

namespace {

struct TFrameLine {
  TColor Top;
  TColor Bottom;
};

// The lines of an edge, outer first.
std::vector<TFrameLine> EdgeLines(unsigned edge) {
  const bool soft = (edge & BF_SOFT) != 0;
  std::vector<TFrameLine> lines;
  // The outer and inner parts are tested separately, so an edge may have one line, two or none. If
  // raised and sunken are both set for a part, raised wins.
  if (edge & BDR_RAISEDOUTER)
    lines.push_back({soft ? clBtnHighlight : cl3DLight, cl3DDkShadow});
  else if (edge & BDR_SUNKENOUTER)
    lines.push_back({clBtnShadow, clBtnHighlight});
  if (edge & BDR_RAISEDINNER)
    lines.push_back({soft ? cl3DLight : clBtnHighlight, clBtnShadow});
  else if (edge & BDR_SUNKENINNER)
    lines.push_back({cl3DDkShadow, cl3DLight});
  return lines;
}

// The four strips of one frame line, as rectangles with their colour.
template <class TFill>
void FrameStrips(TRect& r, TColor topColor, TColor bottomColor, TFill fill) {
  // An empty rectangle is neither painted nor shrunk further.
  if (r.IsEmpty()) return;
  // In a 10 by 10 rectangle the top strip covers columns 0 to 8 and the right strip all of column
  // 9, so the top right corner takes bottomColor. The bottom left corner belongs to the left strip
  // and takes topColor.
  fill(Rect(r.Left, r.Top, r.Right - 1, r.Top + 1), topColor);
  fill(Rect(r.Left, r.Top, r.Left + 1, r.Bottom), topColor);
  fill(Rect(r.Right - 1, r.Top, r.Right, r.Bottom), bottomColor);
  fill(Rect(r.Left + 1, r.Bottom - 1, r.Right - 1, r.Bottom), bottomColor);
  InflateRect(r, -1, -1);
}

}  // namespace

void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor) {
  FrameStrips(rect, topColor, bottomColor, [&canvas](const TRect& strip, TColor color) {
    canvas.Brush().SetColor(color);
    canvas.FillRect(strip);
  });
}

void Frame3D(QPainter& painter, TRect& rect, TColor topColor, TColor bottomColor) {
  FrameStrips(rect, topColor, bottomColor, [&painter](const TRect& strip, TColor color) {
    painter.fillRect(QRect(strip.Left, strip.Top, strip.Width(), strip.Height()), QColor::fromRgb(ColorToQRgb(color)));
  });
}

void DrawEdge(TCanvas& canvas, TRect& rect, unsigned edge) {
  for (const TFrameLine& line : EdgeLines(edge)) Frame3D(canvas, rect, line.Top, line.Bottom);
}

void DrawEdge(QPainter& painter, TRect& rect, unsigned edge) {
  for (const TFrameLine& line : EdgeLines(edge)) Frame3D(painter, rect, line.Top, line.Bottom);
}

void BevelColors(TBevelCut cut, TColor face, TColor& topColor, TColor& bottomColor) {
  switch (cut) {
    case bvLowered:
      topColor = clBtnShadow;
      bottomColor = clBtnHighlight;
      break;
    case bvRaised:
      topColor = clBtnHighlight;
      bottomColor = clBtnShadow;
      break;
    // bvNone ends here as well as bvSpace and gets face-coloured lines.
    default:
      topColor = face;
      bottomColor = face;
      break;
  }
}

// These widths must match the number of lines DrawControlBorder paints: two for EDGE_SUNKEN, one
// for the plain frame.
int ControlBorderSize(bool ctl3D) { return ctl3D ? 2 : 1; }

void DrawControlBorder(QPainter& painter, int width, int height, bool ctl3D) {
  TRect rect = Rect(0, 0, width, height);
  if (ctl3D)
    DrawEdge(painter, rect, EDGE_SUNKEN);
  else
    Frame3D(painter, rect, clWindowFrame, clWindowFrame);
}
