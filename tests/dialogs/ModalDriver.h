#pragma once
// Drives a modal dialog that a call is about to open: the action runs once
// the dialog is the active modal widget, inside the dialog's own event loop.
// A dialog the action leaves open is rejected at the tests' deadline and the
// run is marked as such, so a wrong test fails instead of hanging.
#include <gtest/gtest.h>
#include <QAbstractItemView>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <functional>

class TModalDriver {
public:
  using TAction = std::function<void(QFileDialog& dialog)>;

  // Arms the driver; the call that opens the dialog follows.
  void WhenShown(TAction action);

  bool ActionRan() const { return FActionRan; }
  bool LeftOpen() const { return FLeftOpen; }

private:
  void Poll();
  void CloseIfStillOpen(QWidget* dialog);

  TAction FAction;
  QDeadlineTimer FDeadline;
  bool FActionRan = false;
  bool FLeftOpen = false;
};

// The view that shows the files (the list or the details view).
QAbstractItemView* FileView(QFileDialog& dialog);
// The model rows shown in the dialog's list of files, by name.
QStringList ListedNames(QFileDialog& dialog);
// Waits until the dialog's file list (filled by a thread of the dialog's
// file system model) shows just these names, given sorted.
testing::AssertionResult WaitForNames(QFileDialog& dialog, const QStringList& names);
// Makes the named entry the highlighted one in the dialog's file list.
bool Highlight(QFileDialog& dialog, const QString& name);
// Confirms the dialog as its accept button does (QFileDialog hides accept).
inline void Accept(QFileDialog& dialog) { static_cast<QDialog&>(dialog).accept(); }
