#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "ProgramBlock.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's file dialog keeps its history in the user's settings; the tests
  // keep theirs apart.
  QStandardPaths::setTestModeEnabled(true);
  QApplication application(argc, argv);
  // The units register their classes and picture formats as at start-up.
  InitializeUnits();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
