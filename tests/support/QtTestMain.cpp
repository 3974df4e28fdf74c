// The main of every test program with Qt: real widgets on the offscreen
// platform unless another one is asked for, and a fresh home of the
// program's own, so that no setting of the user's reaches a test and
// whatever a test wrote there would show.
#include <gtest/gtest.h>
#include <QApplication>
#include <QByteArray>

#include "tests/support/TempFolder.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const TTempFolder home;
  const QByteArray homePath = QByteArray::fromStdString(home.Path());
  qputenv("HOME", homePath);
  qputenv("XDG_CONFIG_HOME", homePath + "/.config");
  qputenv("XDG_CACHE_HOME", homePath + "/.cache");
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
