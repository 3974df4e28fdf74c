#pragma once
// A multi-line edit box on a QPlainTextEdit. Its Lines are a TMemoStrings
// kept in memory: the widget shows them from its next paint on (so a
// program may rewrite the lines thousands of times between two paints at
// the cost of a string list), and the user's typing is read back when the
// lines are next used. Word wrap only changes the display; the lines keep
// the breaks put into them. With WantReturns Enter makes a new line, and Tab
// leaves the memo unless WantTabs.
#include <memory>
#include <string>
#include <vector>
#include "toolkit/WinControl.h"
#include "toolkit/stdctrls/MemoStrings.h"

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TWinControl {
  VELUMBRA_PUBLISHED_CLASS(TMemo)

public:
  explicit TMemo(TComponent* AOwner);
  ~TMemo() override;

  TStrings& Lines() { return *FLines; }
  void SetLines(const std::vector<std::string>& lines);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle value);
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool value) { FWantReturns = value; }
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);

  // The text the widget shows now (empty while it has none), as painted.
  std::string WidgetText() const;
  // Whether lines changed since the widget last took them.
  bool LinesPending() const { return FLinesPending; }
  // Hands pending lines to the widget now (the widget's paint does this).
  void ShowPendingLines();

  // For TMemoStrings: the lines, brought up to date with the user's typing.
  const std::vector<std::string>& LineStore() const;
  std::vector<std::string>& EditLines();
  void LinesChanged();

protected:
  void WndProc(TMessage& message) override;
  QWidget* CreateWidget(QWidget* parentWidget) override;
  void WidgetCreated() override;
  void WidgetDestroying() override;

private:
  void TakeLinesFromWidget() const;
  void UserEdited();
  void ApplyLook();
  void ApplyWrapAndScrollBars();

  std::unique_ptr<TMemoStrings> FLines;
  mutable std::vector<std::string> FLineStore;
  bool FLinesPending = false;
  mutable bool FWidgetNewer = false;
  bool FSettingWidgetText = false;
  bool FWordWrap = true;
  TScrollStyle FScrollBars = ssNone;
  bool FWantReturns = true;
  bool FWantTabs = false;
  bool FReadOnly = false;
};
