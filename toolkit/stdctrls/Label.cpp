/*
 * Draws a caption and keeps the label's size in step with it. Changes of caption, font, wrapping
 * or accelerator display go through AdjustBounds, which measures with TextExtent; painting uses
 * the same TextFlags, so text is measured and drawn under the same rules. The described control is
 * set either directly or as a name from a layout, which Loaded resolves; from then on a matching
 * dialog character can move the focus to it.
 */
#include "toolkit/stdctrls/Label.h"

#include "toolkit/AccessibilityHook.h"
#include "toolkit/PropertyTable.h"
#include "toolkit/TextUtils.h"
#include "toolkit/ToolkitTexts.h"
#include "toolkit/WinControl.h"

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 65, 17); }

const TPropertyTable& TLabel::ClassProperties() {
  static const TIdentTable alignments = {
      {"taLeftJustify", taLeftJustify}, {"taRightJustify", taRightJustify}, {"taCenter", taCenter}};
  static const TPropertyTable table =
      TPropertyTable(&TControl::ClassProperties())
          .Boolean("AutoSize", &TLabel::SetAutoSize)
          .Enum("Alignment", &TLabel::SetAlignment, alignments)
          .Boolean("Transparent", &TLabel::SetTransparent)
          .Boolean("WordWrap", &TLabel::SetWordWrap)
          .Boolean("ShowAccelChar", &TLabel::SetShowAccelChar)
          .Add({"FocusControl",
                [](TPersistent& o, const TLayoutValue& v, const TLayoutContext&) {
                  // The value must be a bare identifier; any other kind stops the load with an
                  // error that describes the value.
                  if (v.Kind != TLayoutValue::vkIdent)
                    throw ELayoutError(Format(MessageTexts::SInvalidPropertyValue, {DescribeValue(v)}));
                  dynamic_cast<TLabel&>(o).SetFocusControlName(v.Text);
                },
                {}});
  return table;
}

// The control that loses its label and the one that gains it may now be
// named differently.
void TLabel::SetFocusControl(TWinControl* value) {
  if (value == FFocusControl) return;
  TWinControl* old = FFocusControl;
  FFocusControl = value;
  // Drops a name still waiting from a layout, so that a later ResolveFocusControl returns at once
  // and does not replace the control set here.
  FFocusControlName.clear();
  // Both notices go out after the field has changed, so a listener that reads the label back sees
  // the new state. Either pointer may be null, as old is on the first assignment.
  TAccessibilityHook::Notify(old, acNameChanged);
  TAccessibilityHook::Notify(value, acNameChanged);
}

void TLabel::ResolveFocusControl() {
  if (FFocusControlName.empty()) return;
  const std::string name = FFocusControlName;
  // A label without an owner, an unknown name and a component that is not a windowed control all
  // end as null here, and so in the same error.
  auto* control = dynamic_cast<TWinControl*>(Owner() ? Owner()->FindComponent(name) : nullptr);
  if (!control) throw ELayoutError(Format(MessageTexts::SInvalidPropertyValue, {name}));
  SetFocusControl(control);
}

void TLabel::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  // Forgets a control that is being removed, so that HandleDialogChar and SetFocusControl do not
  // use a dangling pointer.
  if (operation == opRemove && component == FFocusControl) FFocusControl = nullptr;
}

void TLabel::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  AdjustBounds();
}

void TLabel::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  // Alignment moves the text within the bounds and leaves its extent alone, so a repaint is
  // enough.
  Invalidate();
}

void TLabel::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  Invalidate();
}

void TLabel::SetWordWrap(bool value) {
  if (value == FWordWrap) return;
  FWordWrap = value;
  AdjustBounds();
  // Needed besides AdjustBounds: with AutoSize off the bounds stay as they are, yet the lines
  // break differently.
  Invalidate();
}

void TLabel::SetShowAccelChar(bool value) {
  if (value == FShowAccelChar) return;
  FShowAccelChar = value;
  AdjustBounds();
  Invalidate();
}

void TLabel::WndProc(TMessage& message) {
  if (message.Msg == CM_DIALOGCHAR) {
    HandleDialogChar(message);
    return;
  }
  // The base class handles the message first; the text is measured after that.
  TGraphicControl::WndProc(message);
  switch (message.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED: AdjustBounds(); break;
    default: break;
  }
}

// The label's accelerator moves the focus to the control it describes.
void TLabel::HandleDialogChar(TMessage& message) {
  // If one of these conditions fails, the character goes on to the base class. Result 1 reports it
  // as used.
  if (FFocusControl && FShowAccelChar && IsAccel(static_cast<char32_t>(message.WParam), Caption()) &&
      FFocusControl->CanFocus()) {
    FFocusControl->SetFocus();
    message.Result = 1;
    return;
  }
  TGraphicControl::WndProc(message);
}

void TLabel::Loaded() {
  TGraphicControl::Loaded();
  // AdjustBounds returns early while csLoading is set, so the setters called during loading did
  // not resize the label; the size is settled here.
  AdjustBounds();
  ResolveFocusControl();
}

// Left alignment without wrapping and with accelerators gives 0; centred, wrapped text gives
// DT_WORDBREAK | DT_CENTER.
unsigned TLabel::TextFlags() const {
  unsigned flags = FWordWrap ? DT_WORDBREAK : 0;
  if (!FShowAccelChar) flags |= DT_NOPREFIX;
  switch (FAlignment) {
    case taRightJustify: flags |= DT_RIGHT; break;
    case taCenter: flags |= DT_CENTER; break;
    default: break;
  }
  return flags;
}

// An empty caption still measures one line high.
TRect TLabel::TextExtent() {
  Canvas()->Font().Assign(Font());
  // Without wrapping, the width starts at 0 and DT_CALCRECT widens it to the text. With wrapping,
  // the current width is the limit to break at, and the height grows with the lines.
  TRect rect = Rect(0, 0, FWordWrap ? Width() : 0, 0);
  const std::string& text = Caption();
  Canvas()->DrawText(text.empty() ? std::string(" ") : text, rect, TextFlags() | DT_CALCRECT);
  return rect;
}

// The left edge stays where it is, as for left-aligned text at design.
void TLabel::AdjustBounds() {
  if (!FAutoSize || ComponentState().Contains(csLoading)) return;
  const TRect extent = TextExtent();
  SetBounds(Left(), Top(), extent.Width(), extent.Height());
}

// ---- Painting: background, text -------------------------------------------------------

void TLabel::Paint() {
  PaintBackground();
  PaintText();
}

void TLabel::PaintBackground() {
  if (FTransparent) return;
  Canvas()->Brush().SetColor(Color());
  Canvas()->FillRect(Rect(0, 0, Width(), Height()));
}

// Disabled text is drawn embossed: a highlight one pixel down and right,
// the shadow colour on top.
void TLabel::PaintText() {
  TCanvas& canvas = *Canvas();
  // With a clear brush the text is drawn without a filled box behind it, which would cover the
  // highlight copy of disabled text.
  canvas.Brush().SetStyle(bsClear);
  TRect rect = Rect(0, 0, Width(), Height());
  if (Enabled()) {
    canvas.DrawText(Caption(), rect, TextFlags());
    return;
  }
  TRect offset = rect;
  // For a 65 by 17 label the highlight goes into (1, 1, 66, 18) and the shadow into (0, 0, 65,
  // 17).
  OffsetRect(offset, 1, 1);
  canvas.Font().SetColor(clBtnHighlight);
  canvas.DrawText(Caption(), offset, TextFlags());
  canvas.Font().SetColor(clBtnShadow);
  canvas.DrawText(Caption(), rect, TextFlags());
}
