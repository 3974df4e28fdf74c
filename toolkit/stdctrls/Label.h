#pragma once
// A label: one line of text (more when WordWrap is on) that sizes itself to
// its text while AutoSize is on. It has no window of its own and takes no
// focus; unless Transparent, it fills its area with its colour.
//
// FocusControl is the windowed control the label describes: the label's
// accelerator focuses it, and a screen reader names it after the label.
#include <string>
#include "toolkit/GraphicControl.h"

class TWinControl;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

class TLabel : public TGraphicControl {
  VELUMBRA_PUBLISHED_CLASS(TLabel)

public:
  explicit TLabel(TComponent* AOwner);

  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  // "&" marks the next character as the accelerator (underlined).
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool value);

  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* value);
  // A layout names the control; it is looked up among the layout's
  // components once the whole layout is read.
  void SetFocusControlName(const std::string& name) { FFocusControlName = name; }

  // The size the text needs, as AutoSize would set it.
  TRect TextExtent();

protected:
  void WndProc(TMessage& message) override;
  void Paint() override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;

private:
  void HandleDialogChar(TMessage& message);
  void ResolveFocusControl();
  unsigned TextFlags() const;
  void AdjustBounds();
  void PaintBackground();
  void PaintText();

  bool FAutoSize = true;
  TAlignment FAlignment = taLeftJustify;
  bool FTransparent = false;
  bool FWordWrap = false;
  bool FShowAccelChar = true;
  TWinControl* FFocusControl = nullptr;
  std::string FFocusControlName;
};
