/*
 * Finds the modal file dialog by polling from the event loop and runs the armed action on it, with
 * a second timer that closes whatever remains open. The free functions read, wait on and highlight
 * entries in the dialog's file view, which they find by the object names of Qt's child widgets.
 */
#include "tests/dialogs/ModalDriver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QTest>
#include <QTimer>

void TModalDriver::WhenShown(TAction action) {
  FAction = std::move(action);
  FActionRan = false;
  FLeftOpen = false;
  // The timer can fire only once an event loop runs, normally that of the dialog about to open;
  // 500 retries 10 ms apart give it about five seconds to appear.
  QTimer::singleShot(0, [this] { Poll(500); });
}

void TModalDriver::Poll(int attemptsLeft) {
  auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
  if (!dialog || !dialog->isVisible()) {
    if (attemptsLeft > 0) QTimer::singleShot(10, [this, attemptsLeft] { Poll(attemptsLeft - 1); });
    return;
  }
  FActionRan = true;
  // Armed first: the action itself may open a message box and wait in it.
  QPointer<QWidget> guard(dialog);
  // The three seconds count from the start of the action and include any waits inside it. The
  // guarded pointer becomes null if the dialog is destroyed first.
  QTimer::singleShot(3000, [this, guard] { CloseIfStillOpen(guard); });
  FAction(*dialog);
}

void TModalDriver::CloseIfStillOpen(QWidget* dialog) {
  if (!dialog || !dialog->isVisible()) return;
  FLeftOpen = true;
  // Message boxes opened over the dialog go first; the loop ends at the dialog itself, so modal
  // widgets beneath it stay open.
  while (QWidget* modal = QApplication::activeModalWidget()) {
    qWarning("left open: %s \"%s\"", modal->metaObject()->className(), qPrintable(modal->windowTitle()));
    if (auto* box = qobject_cast<QDialog*>(modal))
      box->reject();
    else
      modal->close();
    if (modal == dialog) break;
  }
}

bool WaitFor(const std::function<bool()>& condition) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > 5000) return false;
    QTest::qWait(10);
  }
  return true;
}

namespace {

QAbstractItemView* ViewNamed(QFileDialog& dialog, const char* name) {
  return dialog.findChild<QAbstractItemView*>(QLatin1String(name));
}

}  // namespace

QAbstractItemView* FileView(QFileDialog& dialog) {
  QAbstractItemView* list = ViewNamed(dialog, "listView");
  QAbstractItemView* details = ViewNamed(dialog, "treeView");
  return details && details->isVisible() ? details : list;
}

QStringList ListedNames(QFileDialog& dialog) {
  QStringList names;
  QAbstractItemView* list = FileView(dialog);
  if (!list) return names;
  const QModelIndex root = list->rootIndex();
  for (int row = 0; row < list->model()->rowCount(root); ++row)
    names << list->model()->index(row, 0, root).data().toString();
  // The sort goes by character code, capitals before small letters: UPPER.JPG comes before
  // bitmap.BMP.
  names.sort();
  return names;
}

bool WaitForListing(QFileDialog& dialog) {
  auto* model = dialog.findChild<QFileSystemModel*>();
  // An empty folder never has a row, so it runs into the time limit and gives false.
  return model && WaitFor([&] {
           QAbstractItemView* list = FileView(dialog);
           return list && !model->canFetchMore(list->rootIndex()) && list->model()->rowCount(list->rootIndex()) > 0;
         });
}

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
