/*
 * Polls from a zero-interval timer, which also fires inside a message box's own event loop, so
 * Look can read and close a box while the test is blocked in it.
 */
#include "tests/support/MessageBoxWatcher.h"

#include <QAbstractButton>
#include <QApplication>

TMessageBoxWatcher::TMessageBoxWatcher() {
  QObject::connect(&FTimer, &QTimer::timeout, [this] { Look(); });
  FTimer.start(0);
}

void TMessageBoxWatcher::Look() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box) return;
  FTimer.stop();
  FShown = true;
  // Everything is read before the click, which closes the box.
  FTitle = box->windowTitle().toStdString();
  FText = box->text().toStdString();
  FIcon = box->icon();
  FButtons = static_cast<int>(box->buttons().size());
  if (QAbstractButton* ok = box->button(QMessageBox::Ok))
    ok->click();
  else
    box->accept();
}
