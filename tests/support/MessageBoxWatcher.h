#pragma once
// Watches for the next message box: as soon as one is the active modal
// window, notes what it shows and presses its OK button, as a user would.
// Watching ends with the first box or with the watcher.
#include <QMessageBox>
#include <QTimer>
#include <string>

class TMessageBoxWatcher {
public:
  TMessageBoxWatcher();
  TMessageBoxWatcher(const TMessageBoxWatcher&) = delete;
  TMessageBoxWatcher& operator=(const TMessageBoxWatcher&) = delete;

  bool Shown() const { return FShown; }
  const std::string& Title() const { return FTitle; }
  const std::string& Text() const { return FText; }
  QMessageBox::Icon Icon() const { return FIcon; }
  int Buttons() const { return FButtons; }

private:
  void Look();

  QTimer FTimer;
  bool FShown = false;
  std::string FTitle, FText;
  QMessageBox::Icon FIcon = QMessageBox::NoIcon;
  int FButtons = 0;
};
