#pragma once
// A windowed control: it can hold child controls, take the keyboard focus and
// has a handle (its widget) that can be destroyed and created again. Keys
// reach the focused control as the steps KeyDown, KeyPress and KeyUp, after
// the form had the chance to take those the control does not want
// (WM_GETDLGCODE): Tab and Shift+Tab move the focus, Enter and Escape are
// offered to the form's controls as CM_DIALOGKEY, characters as CM_DIALOGCHAR.
#include <vector>
#include "toolkit/Control.h"

class TWinControl : public TControl {
  VELUMBRA_PUBLISHED_CLASS(TWinControl)

public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  void WndProc(TMessage& message) override;

  // Children, in the order they were inserted.
  int ControlCount() const { return static_cast<int>(FControls.size()); }
  TControl* Controls(int index) const { return FControls.at(index); }
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  bool ContainsControl(const TControl* control) const;
  // Sends the message to every child until one sets Result.
  void Broadcast(TMessage& message);
  // Sends the message to every child.
  void NotifyControls(uint32_t msg);

  // Tab order among the windowed children: TabOrder is the index in the
  // parent's tab list (-1 without a parent); setting it moves the control
  // there, and a value out of range moves it to the end. While a layout is
  // read the values are collected and applied when it is loaded.
  int TabOrder() const;
  void SetTabOrder(int value);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool value);
  const std::vector<TWinControl*>& TabList() const { return FTabList; }
  // The windowed controls below this one, depth first, each parent's children
  // in tab order.
  void GetTabOrderList(std::vector<TWinControl*>& list) const;
  void Loaded() override;

  // Focus.
  bool CanFocus() const;
  bool Focused() const;
  // Gives this control the focus of its form (running the exit and enter
  // steps and the form's CM_FOCUSCHANGED). Raises Exception "Cannot focus a
  // disabled or invisible window" when the control cannot take the focus.
  virtual void SetFocus();
  const TNotifyEvent& OnEnter() const { return FOnEnter; }
  void SetOnEnter(TNotifyEvent value) { FOnEnter = std::move(value); }
  const TNotifyEvent& OnExit() const { return FOnExit; }
  void SetOnExit(TNotifyEvent value) { FOnExit = std::move(value); }
  const TKeyEvent& OnKeyDown() const { return FOnKeyDown; }
  void SetOnKeyDown(TKeyEvent value) { FOnKeyDown = std::move(value); }
  const TKeyEvent& OnKeyUp() const { return FOnKeyUp; }
  void SetOnKeyUp(TKeyEvent value) { FOnKeyUp = std::move(value); }
  const TKeyPressEvent& OnKeyPress() const { return FOnKeyPress; }
  void SetOnKeyPress(TKeyPressEvent value) { FOnKeyPress = std::move(value); }

  // The handle: the control's widget, created on demand together with its
  // parents' and children's widgets.
  bool HandleAllocated() const { return Widget() != nullptr; }
  QWidget* Handle();
  void HandleNeeded();
  // The widget the children's widgets live in: the handle itself, or a
  // widget inside it where a frame surrounds the client area (a panel's
  // border) or the client area scrolls (a form).
  virtual QWidget* ClientWidget() const { return Widget(); }
  TPoint ClientOrigin() const override;
  // Destroys the widget and creates it again (children included), keeping
  // place, visibility and focus; the new widget paints afresh.
  void RecreateWnd();
  // The window style word (GetWindowLong(GWL_STYLE)); a button adds its
  // push-button kind.
  virtual intptr_t StyleWord() const;
  // Places the aligned children in the client area.
  void AlignControls();
  void SetBounds(int left, int top, int width, int height) override;

protected:
  virtual void DoEnter();
  virtual void DoExit();
  virtual void KeyDown(uint16_t& key, TShiftState shift);
  virtual void KeyUp(uint16_t& key, TShiftState shift);
  virtual void KeyPress(char32_t& key);

  void WidgetCreated() override;
  void WidgetDestroying() override;

private:
  void HandleKeyDownMessage(TMessage& message);
  void HandleKeyUpMessage(TMessage& message);
  void HandleCharMessage(TMessage& message);
  void HandleDialogKeyCheck(TMessage& message);
  void HandleDialogCharCheck(TMessage& message);
  void ApplyPendingTabOrders();

  std::vector<TControl*> FControls;
  std::vector<TWinControl*> FTabList;
  int FPendingTabOrder = -1;
  bool FTabStop = false;

  TNotifyEvent FOnEnter;
  TNotifyEvent FOnExit;
  TKeyEvent FOnKeyDown;
  TKeyEvent FOnKeyUp;
  TKeyPressEvent FOnKeyPress;
};
