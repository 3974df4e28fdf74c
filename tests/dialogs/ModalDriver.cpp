/*
 * Zero-delay and short timers carry the work: WhenShown queues a first look, and Poll queues
 * itself again until a visible file dialog is the active modal widget, then hands it to the
 * action. Timers fire only while an event loop runs, and the blocking call that opens the dialog
 * supplies it. The free functions reach the dialog's inner views by object name and read or set
 * rows through the view's model.
 */
#include "tests/dialogs/ModalDriver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QTimer>

#include "tests/support/StateWait.h"

void TModalDriver::WhenShown(TAction action) {
  FAction = std::move(action);
  FActionRan = false;
  FLeftOpen = false;
  FDeadline.setRemainingTime(DeadlineMs);
  QTimer::singleShot(0, [this] { Poll(); });
}

// Looks for the dialog again and again until it shows; the call that opens
// it may take its time on a busy machine.
void TModalDriver::Poll() {
  auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
  if (!dialog || !dialog->isVisible()) {
    // Past the deadline the polling just stops: FActionRan stays false, which tells the test that
    // no dialog came up.
    if (!FDeadline.hasExpired()) QTimer::singleShot(10, [this] { Poll(); });
    return;
  }
  FActionRan = true;
  // Armed first: the action itself may open a message box and wait in it.
  QPointer<QWidget> guard(dialog);
  // The guard turns null if the dialog is destroyed before the timer fires, and the call then
  // returns at once.
  QTimer::singleShot(DeadlineMs, [this, guard] { CloseIfStillOpen(guard); });
  FAction(*dialog);
}

void TModalDriver::CloseIfStillOpen(QWidget* dialog) {
  if (!dialog || !dialog->isVisible()) return;
  FLeftOpen = true;
  // Works from the top down: a message box over the dialog is the active modal widget first, then
  // the dialog itself, where the loop ends so that anything modal beneath it stays open.
  while (QWidget* modal = QApplication::activeModalWidget()) {
    qWarning("left open: %s \"%s\"", modal->metaObject()->className(), qPrintable(modal->windowTitle()));
    if (auto* box = qobject_cast<QDialog*>(modal))
      box->reject();
    else
      modal->close();
    if (modal == dialog) break;
  }
}

namespace {

QAbstractItemView* ViewNamed(QFileDialog& dialog, const char* name) {
  return dialog.findChild<QAbstractItemView*>(QLatin1String(name));
}

}  // namespace

QAbstractItemView* FileView(QFileDialog& dialog) {
  QAbstractItemView* list = ViewNamed(dialog, "listView");
  QAbstractItemView* details = ViewNamed(dialog, "treeView");
  // Falls back to the list while the details view is hidden, so the result is null only if the
  // list is missing too.
  return details && details->isVisible() ? details : list;
}

QStringList ListedNames(QFileDialog& dialog) {
  QStringList names;
  QAbstractItemView* list = FileView(dialog);
  if (!list) return names;
  const QModelIndex root = list->rootIndex();
  for (int row = 0; row < list->model()->rowCount(root); ++row)
    names << list->model()->index(row, 0, root).data().toString();
  // The sort is case-sensitive, with capitals first: "UPPER.JPG" comes before "bitmap.BMP", and
  // expected lists must follow that order.
  names.sort();
  return names;
}

testing::AssertionResult WaitForNames(QFileDialog& dialog, const QStringList& names) {
  return TStateWait::Until(
      "the dialog to list " + names.join(", ").toStdString(), [&] { return ListedNames(dialog) == names; },
      [&] { return "names " + ListedNames(dialog).join(", ").toStdString(); });
}

// The first row with exactly this text wins; a name that is not listed yet gives false, so wait
// for the listing first.
bool Highlight(QFileDialog& dialog, const QString& name) {
  QAbstractItemView* list = FileView(dialog);
  if (!list) return false;
  const QModelIndex root = list->rootIndex();
  for (int row = 0; row < list->model()->rowCount(root); ++row) {
    const QModelIndex index = list->model()->index(row, 0, root);
    if (index.data().toString() != name) continue;
    list->setCurrentIndex(index);
    return true;
  }
  return false;
}
