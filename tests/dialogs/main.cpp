#include <QApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "GraphicsUnits.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's file dialog keeps its history in the user's settings; the tests
  // keep theirs apart.
  QStandardPaths::setTestModeEnabled(true);
  QApplication application(argc, argv);
  // The picture units register their formats as the program does at start-up.
  RegisterGraphicsUnit();
  RegisterJpegUnit();
  RegisterGifUnit();
  RegisterGraphicExUnit();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
