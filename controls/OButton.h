#pragma once
// The rounded push button: a self-drawn button with a rounded frame that turns
// thicker and darker under the pointer, a lamp picture near its left edge
// (off, lit, pressed, disabled), a centred caption with its accelerator
// underlined and a dotted focus mark. It clicks like a dialog button: Space
// presses and releases it, Enter clicks the button acting as the default,
// Escape a Cancel button, and the caption's accelerator character clicks it.
//
// What is drawn for each state:
//   Enabled  hot  pressed | picture    frame                 shift  caption
//   yes      no   either  | OFF        BorderColor, 1        no     Font colour
//   yes      yes  no      | ON         ActiveBorderColor, 2  no     Font colour
//   yes      yes  yes     | DOWN       ActiveBorderColor, 2  1, 1   Font colour
//   no       no   either  | DISABLED   BorderColor, 1        no     clGray
//   no       yes  no      | DISABLED   ActiveBorderColor, 2  no     clGray
//   no       yes  yes     | DISABLED   ActiveBorderColor, 2  1, 1   clGray
#include <functional>
#include <memory>
#include "toolkit/CustomControl.h"
#include "toolkit/ModalResult.h"
#include "toolkit/PushButtonStyle.h"

class TBitmap;

using TMouseEnter = std::function<void(TControl* Sender, TCmMouseEnter& Message)>;
using TMouseLeave = std::function<void(TControl* Sender, TCmMouseEnter& Message)>;

class TOButton : public TCustomControl {
  VELUMBRA_PUBLISHED_CLASS(TOButton)

public:
  explicit TOButton(TComponent* AOwner);
  ~TOButton() override;

  void WndProc(TMessage& message) override;

  TColor ActiveBorderColor() const { return GetBorderColor(0); }
  void SetActiveBorderColor(TColor value) { SetBorderColor(0, value); }
  TColor BorderColor() const { return GetBorderColor(1); }
  void SetBorderColor(TColor value) { SetBorderColor(1, value); }
  bool Cancel() const { return FCancel; }
  void SetCancel(bool value) { FCancel = value; }
  bool Default() const { return FDefault; }
  void SetDefault(bool value);
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult value) { FModalResult = value; }
  int RoundSize() const { return FRoundSize; }
  void SetRoundSize(int value);

  const TMouseEnter& OnMouseEnter() const { return FOnMouseEnter; }
  void SetOnMouseEnter(TMouseEnter value) { FOnMouseEnter = std::move(value); }
  const TMouseLeave& OnMouseLeave() const { return FOnMouseLeave; }
  void SetOnMouseLeave(TMouseLeave value) { FOnMouseLeave = std::move(value); }

  // The state the look is drawn from.
  bool MouseOver() const { return FMouseOver; }
  bool Pressed() const { return FPressed; }
  bool ShowsFocus() const { return FFocused; }
  bool ActsAsDefault() const { return FActsAsDefault; }

  // Sets the window's push-button style to default (1) or plain (0) when it
  // differs; descendants may draw the default button differently.
  virtual void UpdateButtonStyle(bool IsDefault);
  intptr_t StyleWord() const override;

protected:
  void Paint() override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyUp(uint16_t& key, TShiftState shift) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void DoEnter() override;
  void DoExit() override;

private:
  TColor GetBorderColor(int index) const { return index == 0 ? FActiveBorderColor : FBorderColor; }
  void SetBorderColor(int index, TColor value);

  void DrawFrame();
  void FillCorners();
  void DrawStateBitmap();
  void DrawFocusMark();
  void DrawCaption();
  const char* StatePictureName() const;
  int CaptionWidth() const;
  void UseCaptionFont();

  void WMMouseMove(TMessage& message);
  void CMFocusChanged(TMessage& message);
  void CMMouseEnter(TMessage& message);
  void CMMouseLeave(TMessage& message);
  void CMParentColorChanged(TMessage& message);
  void CMTextChanged(TMessage& message);
  void CNCommand(TMessage& message);

  TColor FActiveBorderColor = clGray;
  TColor FBorderColor = clSilver;
  bool FCancel = false;
  bool FDefault = false;
  TModalResult FModalResult = mrNone;
  int FRoundSize = 0;
  bool FMouseOver = false;
  bool FPressed = false;
  bool FFocused = false;
  bool FActsAsDefault = false;
  TPushButtonStyle FButtonStyle;
  std::unique_ptr<TBitmap> FStateBitmap;
  TMouseEnter FOnMouseEnter;
  TMouseLeave FOnMouseLeave;
};
