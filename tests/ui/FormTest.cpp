// Forms: scrolling when smaller than their controls, the window state that
// follows the real window, the close query and close action.
#include <QScrollArea>
#include <QScrollBar>
#include "WizardFixture.h"

namespace {

QScrollArea* ScrollerOf(TForm* form) { return form->Widget()->findChild<QScrollArea*>(); }

}  // namespace

// Shrunk below the notebook's extent the wizard shows scroll bars; its
// controls keep their places and sizes. Back at its size, no bars.
TEST_F(TWizardTest, AutoScrollShowsBarsAndKeepsControlsInPlace) {
  Form2->Show();
  Settle();
  const TRect notebook = Form2->Notebook1->BoundsRect();
  const QRect editPlace = Form2->Edit1->Widget()->geometry();
  Form2->Widget()->resize(200, 150);
  Settle();
  QScrollArea* scroller = ScrollerOf(Form2);
  ASSERT_NE(scroller, nullptr);
  EXPECT_TRUE(scroller->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(scroller->verticalScrollBar()->isVisible());
  EXPECT_EQ(Form2->Notebook1->BoundsRect(), notebook);
  EXPECT_EQ(Form2->Edit1->Widget()->geometry(), editPlace);
  EXPECT_EQ(Form2->Width(), 200);

  Form2->Widget()->resize(480, 274);
  Settle();
  EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());
  EXPECT_EQ(Form2->Notebook1->BoundsRect(), notebook);
}

// The wizard is sizeable with maximise; the main window is not.
TEST_F(TWizardTest, TheWizardIsSizeableWithMaximise) {
  Form2->Show();
  Settle();
  EXPECT_TRUE(Form2->Widget()->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(Form2->Widget()->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
}

// A minimise or restore done to the window itself is what WindowState reports.
TEST_F(TWizardTest, WindowStateFollowsTheWindow) {
  Form1->Show();
  Settle();
  Form1->Widget()->showMinimized();
  Settle();
  EXPECT_EQ(Form1->WindowState(), wsMinimized);
  Form1->Widget()->showNormal();
  Settle();
  EXPECT_EQ(Form1->WindowState(), wsNormal);
  Form1->SetWindowState(wsMinimized);
  EXPECT_TRUE(Form1->Widget()->windowState() & Qt::WindowMinimized);
}

// A close query that says no keeps the window; the close handler may change
// the proposed action (hiding, for a window that is not the main one).
TEST_F(TWizardTest, CloseAsksTheQueryAndFollowsTheAction) {
  Form2->Show();
  Settle();
  bool allow = false;
  std::vector<TCloseAction> proposed;
  TCloseAction answer = caHide;
  Form2->SetOnCloseQuery([&](TObject*, bool& canClose) { canClose = allow; });
  Form2->SetOnClose([&](TObject*, TCloseAction& action) {
    proposed.push_back(action);
    action = answer;
  });
  Form2->Close();
  EXPECT_TRUE(Form2->Widget()->isVisible());
  EXPECT_TRUE(proposed.empty());
  allow = true;
  answer = caNone;
  Form2->Close();
  EXPECT_TRUE(Form2->Widget()->isVisible());
  answer = caHide;
  Form2->Widget()->close();
  EXPECT_FALSE(Form2->Widget()->isVisible());
  EXPECT_EQ(proposed, (std::vector<TCloseAction>{caHide, caHide}));
}
