#pragma once
// A window built from a stored layout. The form is the focus owner of its
// controls: it knows the focused control (ActiveControl), tells every control
// of each focus change (CM_FOCUSCHANGED with the newly focused control in
// LParam), moves the focus in tab order, and takes the dialog keys and
// characters its controls leave to it, offering them to every control until
// one accepts.
//
// A form class fills its handler and field table in its constructor and then
// reads its layout:
//   TForm1::TForm1(TComponent* owner) : TForm(owner) {
//     Published()->Handler("OButton2Click", this, &TForm1::OButton2Click);
//     Published()->Field("OButton2", OButton2);
//     LoadLayout(":/layouts/Unit1.layout");   // reads, then runs OnCreate
//   }
#include <string>
#include "toolkit/FormClientArea.h"
#include "toolkit/ModalResult.h"
#include "toolkit/Set.h"
#include "toolkit/WinControl.h"

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TWindowState { wsNormal, wsMinimized, wsMaximized };

enum TPosition {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};

class TForm : public TWinControl {
  VELUMBRA_PUBLISHED_CLASS(TForm)

public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  TPublished* Published() override { return &FPublished; }

  void WndProc(TMessage& message) override;

  // Reads the layout text (or the resource of that name) into this form, then
  // runs the creation handler.
  void LoadLayout(const std::string& resourceName);
  void LoadLayoutText(const std::string& text);
  virtual void DoCreate();

  // Focus.
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* control);
  // Moves the focus to the next (or previous) control in tab order that can
  // take it, starting after current; wraps around.
  void SelectNext(TWinControl* current, bool forward, bool checkTabStop);
  void SelectFirst();
  // Runs the focus change: the form's CM_FOCUSCHANGED broadcast, the exit
  // steps of the old control and its parents up to the common parent, then
  // the enter steps down to the new one.
  void SetFocusedControl(TWinControl* control);
  TWinControl* FocusedControl() const { return FFocusedControl; }
  // Called by a control that leaves the form or is destroyed.
  void ControlRemoving(TControl* control);

  // Window.
  void Show();
  void Hide();
  void Close();
  bool CloseQuery();
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons value);
  TWindowState WindowState() const;
  void SetWindowState(TWindowState value);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition value) { FPosition = value; }
  void SetClientWidth(int value);
  void SetClientHeight(int value);
  // A stored outer size (Width and Height in a layout) is the designer's
  // window with its frame; the frame of that design for the border style
  // comes off, so the client area is the designed one whatever frame the
  // window manager here draws.
  void SetDesignWidth(int value);
  void SetDesignHeight(int value);
  // Scroll bars when the window is smaller than its controls' extent.
  bool AutoScroll() const { return FClientArea.AutoScroll(); }
  void SetAutoScroll(bool value) { FClientArea.SetAutoScroll(value); }
  // Measures the controls' extent again (after controls moved).
  void UpdateScrollRange();
  QWidget* ClientWidget() const override;
  TPoint ClientOrigin() const override;
  void SetBounds(int left, int top, int width, int height) override;
  // The window was moved or resized on screen: the bridge hands its frame's
  // place and client size to the form.
  void TakeGeometryFromWidget(TBadge<TWidgetBridge>);

  // Set by a button's click; the form is never shown modally here, so it
  // only records the answer.
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult value) { FModalResult = value; }

  const TNotifyEvent& OnCreate() const { return FOnCreate; }
  void SetOnCreate(TNotifyEvent value) { FOnCreate = std::move(value); }
  const TCloseEvent& OnClose() const { return FOnClose; }
  void SetOnClose(TCloseEvent value) { FOnClose = std::move(value); }
  const TCloseQueryEvent& OnCloseQuery() const { return FOnCloseQuery; }
  void SetOnCloseQuery(TCloseQueryEvent value) { FOnCloseQuery = std::move(value); }

protected:
  QWidget* CreateWidget(QWidget* parentWidget) override;
  void WidgetCreated() override;
  void Notification(TComponent* component, TOperation operation) override;
  void SetVisible(bool value) override;
  void ApplyBoundsToWidget() override;
  void Loaded() override;

private:
  void ApplyWindowFlags();
  void ApplyWindowTitle();
  void ApplyWindowColor();
  void ApplyDesignSize();
  void HandleDialogKey(TMessage& message);
  TWinControl* FindNextControl(TWinControl* current, bool forward, bool checkTabStop) const;

  TPublished FPublished;
  TWinControl* FActiveControl = nullptr;
  TWinControl* FFocusedControl = nullptr;
  TBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TWindowState FWindowState = wsNormal;
  TPosition FPosition = poDesigned;
  TModalResult FModalResult = mrNone;
  int FDesignWidth = -1;
  int FDesignHeight = -1;
  TFormClientArea FClientArea;
  TNotifyEvent FOnCreate;
  TCloseEvent FOnClose;
  TCloseQueryEvent FOnCloseQuery;
};
