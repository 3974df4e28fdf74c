/*
 * Drives one probe control on a form through messages, setters and real Qt mouse events, and
 * checks how the control answers. The fixture parents the probe to the form at a fixed place, so
 * client coordinates and form coordinates differ by (10, 10). The probe writes what reaches it
 * into a shared log, and the tests of clicks, notifications and Qt input compare that log as an
 * ordered list. The other tests read the probe's properties, its widget or the errors reported to
 * the application.
 */
#include <gtest/gtest.h>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include "tests/support/StateWait.h"
#include "tests/toolkit/Probe.h"
#include "toolkit/Application.h"
#include "toolkit/Form.h"

namespace {

class ControlTest : public ::testing::Test {
protected:
  void SetUp() override {
    Probe = new TProbe(&Form, &Log);
    Probe->SetParent(&Form);
    Probe->SetBounds(10, 10, 40, 20);
  }
  TForm Form{nullptr};
  TProbe* Probe = nullptr;
  std::vector<std::string> Log;
};

}  // namespace

// The points are in the probe's own coordinates, so x = -5 lies left of it. A release there still
// delivers "up" but drops the click. The second press of a double click logs "dblclick" ahead of
// its "down", and its release gives no further click.
TEST_F(ControlTest, StandardClickPath) {
  const struct {
    const char* What;
    std::vector<std::pair<uint32_t, TPoint>> Messages;
    std::vector<std::string> Expected;
  } cases[] = {
      {"a click", {{WM_LBUTTONDOWN, {5, 5}}, {WM_LBUTTONUP, {5, 5}}}, {"down 0", "click", "up 0"}},
      {"released outside: no click", {{WM_LBUTTONDOWN, {5, 5}}, {WM_LBUTTONUP, {-5, 5}}}, {"down 0", "up 0"}},
      {"a double click", {{WM_LBUTTONDBLCLK, {5, 5}}, {WM_LBUTTONUP, {5, 5}}}, {"dblclick", "down 0 double", "up 0"}},
      {"the right button: no click", {{WM_RBUTTONDOWN, {5, 5}}, {WM_RBUTTONUP, {5, 5}}}, {"down 1", "up 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Log.clear();
    for (const auto& [msg, p] : c.Messages) Probe->Perform(msg, 0, MakeLParam(p.X, p.Y));
    EXPECT_EQ(Log, c.Expected);
  }
}

TEST_F(ControlTest, SettersSendTheirNotifications) {
  Probe->SetCaption("x");
  // Setting the same caption again must stay silent: three entries are expected from four setter
  // calls.
  Probe->SetCaption("x");
  Probe->SetEnabled(false);
  Probe->SetVisible(false);
  EXPECT_EQ(Log, (std::vector<std::string>{"textchanged", "enabledchanged", "visiblechanged"}));
}

TEST_F(ControlTest, ColourAndFontFollowTheParentUntilSetThemselves) {
  Form.SetColor(clRed);
  Form.Font().SetHeight(-20);
  EXPECT_EQ(Probe->Color(), clRed);
  EXPECT_EQ(Probe->Font().Height(), -20);
  Probe->SetColor(clBlue);
  Probe->Font().SetHeight(-9);
  Form.SetColor(clLime);
  Form.Font().SetHeight(-30);
  EXPECT_EQ(Probe->Color(), clBlue);
  EXPECT_FALSE(Probe->ParentColor());
  EXPECT_EQ(Probe->Font().Height(), -9);
  // Going back to the parent takes its present values, lime and -30, not the red and -20 that the
  // probe followed before it had its own.
  Probe->SetParentColor(true);
  Probe->SetParentFont(true);
  EXPECT_EQ(Probe->Color(), clLime);
  EXPECT_EQ(Probe->Font().Height(), -30);
}

TEST_F(ControlTest, RecreateWndMakesANewWidgetInTheSamePlace) {
  // A QPointer turns null when its object is deleted, so it shows that the old widget is really
  // gone and not merely replaced.
  QPointer<QWidget> old = Probe->Handle();
  Probe->RecreateWnd();
  EXPECT_TRUE(old.isNull());
  ASSERT_TRUE(Probe->HandleAllocated());
  EXPECT_EQ(Probe->Widget()->geometry(), QRect(10, 10, 40, 20));
  EXPECT_EQ(Probe->Widget()->parentWidget(), Form.ClientWidget());
}

TEST_F(ControlTest, AlignClientFillsTheParent) {
  Form.SetBounds(0, 0, 200, 100);
  Probe->SetAlign(alClient);
  EXPECT_EQ(Probe->BoundsRect(), Bounds(0, 0, 200, 100));
  // Only the form is resized here; the aligned probe has to follow without a call of its own.
  Form.SetBounds(0, 0, 150, 80);
  EXPECT_EQ(Probe->BoundsRect(), Bounds(0, 0, 150, 80));
}

TEST_F(ControlTest, MouseFromQtBecomesMessages) {
  Form.SetBounds(100, 100, 200, 100);
  Form.Show();
  ASSERT_TRUE(TStateWait::Exposed(Form.Widget()));
  QWindow* window = Form.Widget()->windowHandle();
  // Drops whatever showing the form has logged, so the final comparison covers the mouse input
  // alone.
  Log.clear();
  QTest::mouseMove(window, QPoint(20, 20));
  QTest::mousePress(window, Qt::LeftButton, {}, QPoint(20, 20));
  QTest::mouseMove(window, QPoint(5, 20));  // captured: still ours, left of it
  // Form point (5, 20) less the probe's origin (10, 10) gives (-5, 10).
  EXPECT_EQ(Probe->LastMove, Point(-5, 10));
  QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(5, 20));
  // "leave" comes while the button is still down, and the release outside the probe produces no
  // "click".
  EXPECT_EQ(Log, (std::vector<std::string>{"enter", "down 0", "leave", "up 0"}));
}

TEST_F(ControlTest, AnExceptionFromAHandlerGoesToTheApplicationNotThroughQt) {
  std::vector<std::string> reported;
  // The handler refers to a local vector, while Application is not owned by the test; hence the
  // reset to nullptr after the click.
  Application->SetOnException([&](TObject*, const Exception& e) { reported.push_back(e.Message()); });
  Probe->SetOnMouseDown([](TObject*, TMouseButton, TShiftState, int, int) { throw EFOpenError("Cannot open file x"); });
  Probe->SetOnClick([](TObject*) { throw std::runtime_error("plain"); });
  Form.Show();
  ASSERT_TRUE(TStateWait::Exposed(Form.Widget()));
  // One mouse click makes both handlers throw. The exception from the press must not stop the
  // release from producing the click, and the plain std::runtime_error arrives as an Exception
  // carrying the same text.
  QTest::mouseClick(Form.Widget()->windowHandle(), Qt::LeftButton, {}, QPoint(15, 15));
  Application->SetOnException(nullptr);
  EXPECT_EQ(reported, (std::vector<std::string>{"Cannot open file x", "plain"}));
}
