#pragma once
// A single-line edit box on a QLineEdit, with the sunken border drawn by the
// layer. Its text is the control's Text; what the user types reaches Text at
// once. Enter, Escape and Tab are left to the form, so Enter in an edit box
// is a dialog key (it clicks the active button, if any) and types nothing.
// Tabbing into the box selects its whole text. The text has no length limit.
#include "toolkit/WinControl.h"

class TEdit : public TWinControl {
  VELUMBRA_PUBLISHED_CLASS(TEdit)

public:
  explicit TEdit(TComponent* AOwner);

  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);
  void SelectAll();

protected:
  void WndProc(TMessage& message) override;
  QWidget* CreateWidget(QWidget* parentWidget) override;
  void WidgetCreated() override;
  void DoEnter() override;

private:
  void ApplyLook();
  void ApplyTextToWidget();
  void TakeTextFromWidget();

  bool FReadOnly = false;
  bool FSettingWidgetText = false;
};
