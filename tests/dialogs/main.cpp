#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "ProgramBlock.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // A fresh home of its own: no settings of the user's reach the dialogs,
  // and whatever a dialog wrote there would show (DialogSettingsTest).
  QTemporaryDir home;
  const QByteArray homePath = QFile::encodeName(home.path());
  qputenv("HOME", homePath);
  qputenv("XDG_CONFIG_HOME", homePath + "/.config");
  qputenv("XDG_CACHE_HOME", homePath + "/.cache");
  QApplication application(argc, argv);
  // The units register their classes and picture formats as at start-up.
  InitializeUnits();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
