#include "DialogSupport.h"

#include <QFile>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include "WinControl.h"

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

void CenterOnScreen(QWidget& window) {
  QScreen* screen = window.screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  if (!window.testAttribute(Qt::WA_Resized)) window.adjustSize();
  QRect frame(QPoint(0, 0), window.frameGeometry().size());
  frame.moveCenter(screen->availableGeometry().center());
  window.move(frame.topLeft());
}
