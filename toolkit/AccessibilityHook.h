#pragma once
// What the component layer tells the accessibility layer (toolkit/accessibility):
// a control's widget was made, its caption or accessible name changed, it was
// shown, hidden, enabled or disabled. The accessibility layer installs its
// handler at start-up; until then every notice is dropped, so the layer works
// the same without it.
class TControl;

enum TAccessibleChange {
  acWidgetCreated,  // the control's widget exists now (also after RecreateWnd)
  acTextChanged,    // Caption / Text
  acNameChanged,    // AccessibleName, or the label that names the control
  acVisibleChanged,
  acEnabledChanged,
};

class TAccessibilityHook {
public:
  using THandler = void (*)(TControl* control, TAccessibleChange change);
  static void Install(THandler handler) { FHandler = handler; }
  static void Notify(TControl* control, TAccessibleChange change) {
    if (FHandler && control) FHandler(control, change);
  }

private:
  static inline THandler FHandler = nullptr;
};
