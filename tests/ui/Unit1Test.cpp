// The main window: a fixed launcher whose closing, by "Exit" or otherwise,
// ends the application.
#include "tests/ui/WizardFixture.h"

TEST_F(TWizardTest, MainWindowIsFixedWithMinimiseOnly) {
  Form1->Show();
  Settle();
  QWidget* window = Form1->Widget();
  // Equal minimum and maximum sizes leave the user no room to resize the window.
  EXPECT_EQ(window->minimumSize(), QSize(234, 148));
  EXPECT_EQ(window->maximumSize(), QSize(234, 148));
  EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(window->windowTitle(), "Velumbra");
  EXPECT_TRUE(QApplication::windowIcon().availableSizes().contains(QSize(32, 32)));
  EXPECT_EQ(FocusedControl(), Form1->OButton2);
}

TEST_F(TWizardTest, ExitAndTheCloseBoxEndTheApplication) {
  const std::vector<std::function<void()>> ways = {
      [] { Click(Form1->OButton3); },
      [] { Form1->Widget()->close(); },
  };
  for (const auto& closeMainWindow : ways) {
    Application->SetOnException(nullptr);
    // Terminate sets a flag that stays set, so each way of closing gets an application object of
    // its own; otherwise the second would pass on the first one's flag.
    TApplication application;
    TApplication* previous = Application;
    Application = &application;
    application.SetMainForm(Form1);
    Form1->Show();
    Settle();
    closeMainWindow();
    // The flag is set at once; the exit that Terminate also posts comes to nothing, as Run's
    // message loop is not running here.
    EXPECT_TRUE(application.Terminated());
    application.SetMainForm(nullptr);
    // Has to come before the pass ends: the local object dies there, and Application would dangle
    // for the next pass and for TearDown.
    Application = previous;
  }
}

// The panel fills the client area (alClient); the frame inside it holds the
// two buttons within its edges.
TEST_F(TWizardTest, MainPanelFillsTheWindow) {
  EXPECT_EQ(Form1->Panel1->Align(), alClient);
  EXPECT_EQ(Form1->Panel1->BoundsRect(), Rect(0, 0, 234, 148));
  EXPECT_EQ(Form1->OButton2->Parent(), Form1->JvStaticText1);
  EXPECT_EQ(Form1->OButton3->Parent(), Form1->JvStaticText1);
  Form1->Show();
  Settle();
  EXPECT_EQ(Form1->JvStaticText1->ClientRect(), Rect(0, 0, 211, 125));
  // mapTo needs the frame's widget to be an ancestor of the button's.
  EXPECT_EQ(Form1->OButton2->Widget()->mapTo(Form1->JvStaticText1->Widget(), QPoint(0, 0)), QPoint(10, 42));
}
