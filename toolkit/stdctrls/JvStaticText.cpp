/*
 * Draws a caption inside optional bevels and can size itself to fit them. EdgeSize is the shared
 * measure: the client rectangle, the placing of the inner widget and the automatic size all derive
 * from it. Changes to the bevels pass through FrameChanged, and changes to text or font reach
 * AdjustBounds through WndProc. Painting goes into a buffer image in a fixed order of background,
 * bevels and caption.
 */
#include "toolkit/stdctrls/JvStaticText.h"

#include "toolkit/PropertyTable.h"

namespace {

const TIdentTable& BevelCutIdents() {
  static const TIdentTable idents = {
      {"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}, {"bvSpace", bvSpace}};
  return idents;
}

// A bvSpace cut yields no flag, here or in InnerFlag, yet EdgeSize still counts a pixel for it.
unsigned OuterFlag(TBevelCut cut) {
  switch (cut) {
    case bvRaised: return BDR_RAISEDOUTER;
    case bvLowered: return BDR_SUNKENOUTER;
    default: return 0;
  }
}

unsigned InnerFlag(TBevelCut cut) {
  switch (cut) {
    case bvRaised: return BDR_RAISEDINNER;
    case bvLowered: return BDR_SUNKENINNER;
    default: return 0;
  }
}

}  // namespace

// The canvas is given the address of the buffer's image, so FBuffer must be declared before
// FCanvas in the class.
TJvStaticText::TJvStaticText(TComponent* AOwner)
    : TWinControl(AOwner), FCanvas(std::make_unique<TCanvas>(&FBuffer.Image())) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks});
  SetBounds(0, 0, 65, 17);
}

TJvStaticText::~TJvStaticText() = default;

const TPropertyTable& TJvStaticText::ClassProperties() {
  static const TIdentTable bevelKinds = {
      {"bkNone", bkNone}, {"bkTile", bkTile}, {"bkSoft", bkSoft}, {"bkFlat", bkFlat}};
  static const TPropertyTable table = TPropertyTable(&TWinControl::ClassProperties())
                                          .Boolean("AutoSize", &TJvStaticText::SetAutoSize)
                                          .Enum("BevelKind", &TJvStaticText::SetBevelKind, bevelKinds)
                                          .Enum("BevelInner", &TJvStaticText::SetBevelInner, BevelCutIdents())
                                          .Enum("BevelOuter", &TJvStaticText::SetBevelOuter, BevelCutIdents())
                                          .Boolean("Transparent", &TJvStaticText::SetTransparent)
                                          .Boolean("HotTrack", &TJvStaticText::SetHotTrack);
  return table;
}

// Switching it on fits the control at once; switching it off keeps the present size.
void TJvStaticText::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  AdjustBounds();
}

void TJvStaticText::SetBevelKind(TBevelKind value) {
  if (value == FBevelKind) return;
  FBevelKind = value;
  FrameChanged();
}

void TJvStaticText::SetBevelInner(TBevelCut value) {
  if (value == FBevelInner) return;
  FBevelInner = value;
  FrameChanged();
}

void TJvStaticText::SetBevelOuter(TBevelCut value) {
  if (value == FBevelOuter) return;
  FBevelOuter = value;
  FrameChanged();
}

void TJvStaticText::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  Invalidate();
}

void TJvStaticText::WndProc(TMessage& message) {
  // The base class handles the message first, and the text is measured after that.
  TWinControl::WndProc(message);
  switch (message.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED: AdjustBounds(); break;
    default: break;
  }
}

void TJvStaticText::Loaded() {
  TWinControl::Loaded();
  // Makes up for the calls that AdjustBounds ignored while the layout was loading.
  AdjustBounds();
}

int TJvStaticText::EdgeSize() const {
  if (FBevelKind == bkNone) return 0;
  int size = 0;
  if (FBevelOuter != bvNone) ++size;
  if (FBevelInner != bvNone) ++size;
  return size;
}

// Does not look for bkNone, so PaintBevels has to test for it before drawing.
unsigned TJvStaticText::EdgeFlags() const {
  unsigned flags = OuterFlag(FBevelOuter) | InnerFlag(FBevelInner);
  if (FBevelKind == bkSoft) flags |= BF_SOFT;
  return flags;
}

// Counts from its own corner, so the origin is 0, 0. With both cuts set, a control of 65 by 17 has
// a client area of 61 by 13, which ApplyBoundsToWidget places at 2, 2. A control smaller than its
// bevels gets an empty area, not a negative one.
TRect TJvStaticText::ClientRect() const {
  const int edge = EdgeSize();
  return Rect(0, 0, std::max(Width() - 2 * edge, 0), std::max(Height() - 2 * edge, 0));
}

// The client area moves even when the outer size stays the same, so it is placed again explicitly
// and the children are aligned in it. AdjustBounds alone would do nothing with AutoSize off.
void TJvStaticText::FrameChanged() {
  ApplyBoundsToWidget();
  AlignControls();
  AdjustBounds();
  Invalidate();
}

// The text's own size plus the bevels, when sizing itself.
void TJvStaticText::AdjustBounds() {
  if (!FAutoSize || ComponentState().Contains(csLoading)) return;
  TCanvas measure;
  measure.Font().Assign(Font());
  TRect text = Rect(0, 0, 0, 0);
  // A blank stands in for an empty caption, so the control keeps the height of a line of text.
  measure.DrawText(Caption().empty() ? std::string(" ") : Caption(), text, DT_CALCRECT | DT_SINGLELINE);
  const int edge = EdgeSize();
  // The top-left corner stays put, so the control grows or shrinks to the right and downwards.
  SetBounds(Left(), Top(), text.Width() + 2 * edge, text.Height() + 2 * edge);
}

QWidget* TJvStaticText::CreateWidget(QWidget* parentWidget) {
  QWidget* widget = TWinControl::CreateWidget(parentWidget);
  // The client area is created inside the frame widget, but the frame widget is the one returned
  // as the control's own.
  FClientArea.Create(widget);
  return widget;
}

void TJvStaticText::ApplyBoundsToWidget() {
  TWinControl::ApplyBoundsToWidget();
  const int edge = EdgeSize();
  TRect client = ClientRect();
  OffsetRect(client, edge, edge);
  FClientArea.Place(client);
}

// ---- Painting: background, bevels, caption ------------------------------------------

void TJvStaticText::PaintControl(bool /*erase*/) {
  const int width = std::max(Width(), 0);
  const int height = std::max(Height(), 0);
  FBuffer.Fit(width, height, PaintRatio());
  // There is nothing to paint on without an image, so the steps below can rely on having one.
  if (FBuffer.Image().isNull()) return;
  FCanvas->Font().Assign(Font());
  TRect rect = Rect(0, 0, width, height);
  // The background fills the whole image, wiping the previous painting, so it has to come before
  // the bevels and the caption.
  PaintBackground();
  // Shrinks the rectangle by the edges it draws, so that the caption starts inside them.
  PaintBevels(rect);
  PaintCaption(rect);
}

void TJvStaticText::PaintBackground() {
  if (FTransparent)
    FBuffer.Image().fill(Qt::transparent);
  else
    FBuffer.Image().fill(ColorToQRgb(Color()));
}

void TJvStaticText::PaintBevels(TRect& rect) {
  if (FBevelKind != bkNone) DrawEdge(*FCanvas, rect, EdgeFlags());
}

void TJvStaticText::PaintCaption(TRect rect) {
  if (Caption().empty()) return;
  // With a clear brush the text leaves the background beneath it as it was filled.
  FCanvas->Brush().SetStyle(bsClear);
  FCanvas->DrawText(Caption(), rect, DT_LEFT | DT_SINGLELINE);
}
