// Forms as real windows: scrolling when smaller than their controls, the
// window state that follows the real window, the close query and close action.
#include <QScrollArea>
#include <QScrollBar>
#include "tests/support/FormFixture.h"
#include "tests/toolkit/Probe.h"

namespace {

QScrollArea* ScrollerOf(TForm* form) { return form->Widget()->findChild<QScrollArea*>(); }

class FormWindowTest : public TFormFixture {};

}  // namespace

// Shrunk below its controls' extent, a form with AutoScroll shows scroll
// bars; its controls keep their places and sizes. Back at its size, no bars.
TEST_F(FormWindowTest, AutoScrollShowsBarsAndKeepsControlsInPlace) {
  Form->SetAutoScroll(true);
  Form->SetBounds(100, 100, 480, 274);
  TProbe* large = Add<TProbe>(8, 8, 465, 257);
  TProbe* small = Add<TProbe>(16, 176, 281, 21);
  ShowForm();
  const TRect extent = large->BoundsRect();
  const QRect place = small->Widget()->geometry();
  Form->Widget()->resize(200, 150);
  Settle();
  QScrollArea* scroller = ScrollerOf(Form);
  ASSERT_NE(scroller, nullptr);
  EXPECT_TRUE(scroller->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(scroller->verticalScrollBar()->isVisible());
  EXPECT_EQ(large->BoundsRect(), extent);
  EXPECT_EQ(small->Widget()->geometry(), place);
  EXPECT_EQ(Form->Width(), 200);

  Form->Widget()->resize(480, 274);
  Settle();
  EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());
  EXPECT_EQ(large->BoundsRect(), extent);
}

// A minimise or restore done to the window itself is what WindowState reports.
TEST_F(FormWindowTest, WindowStateFollowsTheWindow) {
  ShowForm();
  Form->Widget()->showMinimized();
  Settle();
  EXPECT_EQ(Form->WindowState(), wsMinimized);
  Form->Widget()->showNormal();
  Settle();
  EXPECT_EQ(Form->WindowState(), wsNormal);
  Form->SetWindowState(wsMinimized);
  EXPECT_TRUE(Form->Widget()->windowState() & Qt::WindowMinimized);
}

// A close query that says no keeps the window; the close handler may change
// the proposed action (hiding, for a window that is not the main one).
TEST_F(FormWindowTest, CloseAsksTheQueryAndFollowsTheAction) {
  ShowForm();
  bool allow = false;
  std::vector<TCloseAction> proposed;
  TCloseAction answer = caHide;
  Form->SetOnCloseQuery([&](TObject*, bool& canClose) { canClose = allow; });
  Form->SetOnClose([&](TObject*, TCloseAction& action) {
    proposed.push_back(action);
    action = answer;
  });
  Form->Close();
  EXPECT_TRUE(Form->Widget()->isVisible());
  EXPECT_TRUE(proposed.empty());
  allow = true;
  answer = caNone;
  Form->Close();
  EXPECT_TRUE(Form->Widget()->isVisible());
  answer = caHide;
  Form->Widget()->close();
  EXPECT_FALSE(Form->Widget()->isVisible());
  EXPECT_EQ(proposed, (std::vector<TCloseAction>{caHide, caHide}));
}
