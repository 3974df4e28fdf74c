/*
 * Records input, focus and change notifications as short strings in a log the caller supplies, so
 * a test can compare the exact sequence. Messages enter through WndProc, which answers some itself
 * and passes the rest to the base class; the virtual handlers add their entry before calling the
 * inherited one. Probes given the same log interleave their entries, which shows order across
 * controls.
 */
#pragma once
// A self-drawn control that writes down what reaches it, for the tests of the
// layer's protocols.
#include <string>
#include <vector>
#include "toolkit/CustomControl.h"

class TProbe : public TCustomControl {
public:
  explicit TProbe(TComponent* owner, std::vector<std::string>* log = nullptr) : TCustomControl(owner), FLog(log) {
    SetBounds(0, 0, 40, 20);
    SetTabStop(true);
  }
  std::string ClassName() const override { return "TProbe"; }

  intptr_t DialogCode = 0;       // answer to WM_GETDLGCODE
  bool TakesDialogKey = false;   // accepts CM_DIALOGKEY
  char32_t AcceleratorChar = 0;  // accepts this CM_DIALOGCHAR
  TControl* LastFocusChange = nullptr;
  int FocusChanges = 0;

  // A case that returns has answered the message itself; one that breaks still reaches the
  // inherited WndProc, so noting a message does not consume it.
  void WndProc(TMessage& m) override {
    switch (m.Msg) {
      case WM_GETDLGCODE: m.Result = DialogCode; return;
      case CM_DIALOGKEY:
        if (TakesDialogKey) {
          Note("dialogkey " + std::to_string(m.WParam));
          m.Result = 1;
          return;
        }
        break;
      case CM_DIALOGCHAR:
        // Zero means no accelerator, so a message carrying character 0 is not accepted by default.
        if (AcceleratorChar && static_cast<char32_t>(m.WParam) == AcceleratorChar) {
          Note("dialogchar");
          m.Result = 1;
          return;
        }
        break;
      case CM_FOCUSCHANGED:
        ++FocusChanges;
        LastFocusChange = reinterpret_cast<TControl*>(m.LParam);
        break;
      case CM_MOUSEENTER: Note("enter"); break;
      case CM_MOUSELEAVE: Note("leave"); break;
      case CM_TEXTCHANGED: Note("textchanged"); break;
      case CM_ENABLEDCHANGED: Note("enabledchanged"); break;
      case CM_VISIBLECHANGED: Note("visiblechanged"); break;
      default: break;
    }
    TCustomControl::WndProc(m);
  }

  void Click() override {
    Note("click");
    TCustomControl::Click();
  }
  // Unlike Click, this does not call the inherited method.
  void DblClick() override { Note("dblclick"); }

protected:
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override {
    Note("down " + std::to_string(b) + (s.Contains(ssDouble) ? " double" : ""));
    TCustomControl::MouseDown(b, s, x, y);
  }
  void MouseUp(TMouseButton b, TShiftState s, int x, int y) override {
    Note("up " + std::to_string(b));
    TCustomControl::MouseUp(b, s, x, y);
  }
  void MouseMove(TShiftState s, int x, int y) override {
    LastMove = Point(x, y);
    TCustomControl::MouseMove(s, x, y);
  }
  void KeyDown(uint16_t& key, TShiftState shift) override {
    // Noted before the inherited call, which receives key by reference and could change it.
    Note("keydown " + std::to_string(key) + (shift.Contains(ssShift) ? " shift" : ""));
    TCustomControl::KeyDown(key, shift);
  }
  void KeyUp(uint16_t& key, TShiftState shift) override {
    Note("keyup " + std::to_string(key));
    TCustomControl::KeyUp(key, shift);
  }
  void KeyPress(char32_t& key) override {
    // The cast keeps one byte, so characters beyond ASCII are not logged faithfully.
    Note(std::string("keypress ") + static_cast<char>(key));
    TCustomControl::KeyPress(key);
  }
  void DoEnter() override {
    Note("enter-step " + Name());
    TCustomControl::DoEnter();
  }
  void DoExit() override {
    Note("exit-step " + Name());
    TCustomControl::DoExit();
  }
  void Paint() override {
    Canvas()->Brush().SetColor(clWhite);
    Canvas()->FillRect(ClientRect());
  }

public:
  // Starts far outside the 40 by 20 control, so an unmoved probe is recognisable; moves are stored
  // here, not logged.
  TPoint LastMove{-1000, -1000};

private:
  void Note(const std::string& text) {
    if (FLog) FLog->push_back(text);
  }
  // Not owned; may be null, which turns logging off, and otherwise must outlive the probe's last
  // note.
  std::vector<std::string>* FLog;
};
