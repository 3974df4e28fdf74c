#pragma once
// Calls back once the window has been painted for the first time: at the
// first paint event of the window or of anything in it, the callback is
// queued, so it runs after that whole paint has been done.
#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>

class TFirstPaint : public QObject {
public:
  TFirstPaint(QWidget* window, std::function<void()> painted) : FWindow(window), FCallback(std::move(painted)) {
    QApplication::instance()->installEventFilter(this);
  }
  bool Painted() const { return FPainted; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (FPainted || event->type() != QEvent::Paint) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && (widget == FWindow || FWindow->isAncestorOf(widget))) {
      FPainted = true;
      QTimer::singleShot(0, FCallback);
    }
    return false;
  }

private:
  QWidget* FWindow;
  std::function<void()> FCallback;
  bool FPainted = false;
};
