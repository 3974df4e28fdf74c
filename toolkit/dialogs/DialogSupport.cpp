/*
 * Holds the helpers the dialogs use around their Qt windows: finding the owner window, converting
 * file names, centring and redirecting settings. CenterOnScreen moves the window at once and
 * leaves an event filter behind that repeats the move at each show.
 */
#include "toolkit/dialogs/DialogSupport.h"

#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QVariant>
#include <QWidget>

#include "toolkit/WinControl.h"

// The search starts at the component's owner, not at the component, and passes over owners that
// are not windowed controls.
QWidget* OwnerWindow(const TComponent* component) {
  for (TComponent* owner = component ? component->Owner() : nullptr; owner; owner = owner->Owner()) {
    if (auto* control = dynamic_cast<TWinControl*>(owner)) return control->Handle()->window();
  }
  return nullptr;
}

QString ToQPath(std::string_view path) {
  return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

std::string FromQPath(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

namespace {

void MoveToScreenCentre(QWidget& window) {
  QScreen* screen = window.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // The frame size counts, title bar included. An 800x600 frame on a 1920x1040 area starting at
  // 0,0 lands at 560,220.
  QRect frame(QPoint(0, 0), window.frameGeometry().size());
  frame.moveCenter(screen->availableGeometry().center());
  window.move(frame.topLeft());
}

// A window takes its final size only while it is being shown (its layout
// settles then), so the centring is done again at that moment, before the
// window appears.
class TCentreWhenShown : public QObject {
public:
  // The window is the filter's parent, so the filter is deleted with it.
  explicit TCentreWhenShown(QWidget& window) : QObject(&window) { window.installEventFilter(this); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched == parent()) MoveToScreenCentre(*static_cast<QWidget*>(watched));
    // False lets the event go on to the window, which still has to handle its own showing.
    return false;
  }
};

}  // namespace

void CenterOnScreen(QWidget& window) {
  static const char* const Centred = "velumbraCentredWhenShown";
  // The property marks a window that has its filter already; without it, each further call would
  // add another one.
  if (!window.property(Centred).toBool()) {
    window.setProperty(Centred, true);
    new TCentreWhenShown(window);
  }
  MoveToScreenCentre(window);
}

void KeepNoSettings() {
  // The static initialiser sets the paths once per process. QSettings objects that exist already
  // are not affected, so this must run before a Qt dialog is made.
  static const bool kept = [] {
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
      for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
        QSettings::setPath(format, scope, QStringLiteral("/dev/null"));
    return true;
  }();
  (void)kept;
}
