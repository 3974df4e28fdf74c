#pragma once
// A push button, drawn here. It clicks on a left click released over it, on
// Space (pressed on the key's press, clicked on its release), on its
// accelerator, and through the form's dialog keys: Enter clicks the active
// button and Escape the Cancel button.
//
// The active button is the focused one while a button has the focus, and
// otherwise the Default button. It carries the push-button style
// BS_DEFPUSHBUTTON and is drawn with the dark default frame. A click first
// hands ModalResult to the form, then runs OnClick.
#include "toolkit/CustomControl.h"
#include "toolkit/Form.h"
#include "toolkit/PushButtonStyle.h"

class TButton : public TCustomControl {
  VELUMBRA_PUBLISHED_CLASS(TButton)

public:
  explicit TButton(TComponent* AOwner);

  bool Default() const { return FDefault; }
  void SetDefault(bool value);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool value) { FCancel = value; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult value) { FModalResult = value; }

  // Whether Enter clicks this button now (drawn with the default frame).
  bool Active() const { return FActive; }
  // Pressed in: held down by the mouse with the pointer over it, or by Space.
  bool Down() const;

  void Click() override;
  intptr_t StyleWord() const override;

protected:
  void WndProc(TMessage& message) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(uint16_t& key, TShiftState shift) override;
  void KeyUp(uint16_t& key, TShiftState shift) override;
  void DoEnter() override;
  void DoExit() override;
  void Loaded() override;
  void WidgetCreated() override;

  void Paint() override;
  // The caption (TBitBtn adds its glyph) in the face rectangle.
  virtual void PaintContent(const TRect& face, bool down);
  // Text in the font's colour, embossed when disabled.
  void DrawButtonText(const std::string& text, TRect rect, unsigned format);

private:
  void HandleFocusChanged(TMessage& message);
  void SetActive(bool value);
  void ReleaseSpace();
  void PaintFrame(TRect& rect, bool down);
  void PaintFace(const TRect& rect);
  void PaintFocus();

  bool FDefault = false;
  bool FCancel = false;
  TModalResult FModalResult = mrNone;
  bool FActive = false;
  TPushButtonStyle FButtonStyle;
  bool FSpaceDown = false;
  bool FPointerInside = false;
};
