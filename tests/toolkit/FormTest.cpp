/*
 * Checks how a form moves the focus among nested controls and routes keys to them. Most tests
 * build a small tree of probes with Add, focus one of them, send it key messages with Perform, and
 * then read the shared log, the message result or the form's focused control. A result of 1 means
 * that the key was used up as a dialog key or accelerator, and 0 that it is left to the control.
 * The last test sends keys through Qt to check the whole sequence.
 */
#include <gtest/gtest.h>
#include <QTest>
#include <QWindow>

#include "tests/support/StateWait.h"
#include "tests/toolkit/Probe.h"
#include "toolkit/Form.h"

namespace {

class FormTest : public ::testing::Test {
protected:
  // The name is what identifies a probe in the enter and exit entries of the log. Controls join
  // their parent's tab order in the order they are added, until SetTabOrder moves them.
  TProbe* Add(const std::string& name, TWinControl* parent) {
    auto* probe = new TProbe(&Form, &Log);
    probe->SetName(name);
    probe->SetParent(parent);
    return probe;
  }
  TForm Form{nullptr};
  std::vector<std::string> Log;
};

}  // namespace

TEST_F(FormTest, FocusChangeRunsExitEnterAndTellsEveryControl) {
  TProbe* panel = Add("Panel", &Form);
  panel->SetTabStop(false);
  TProbe* a = Add("A", panel);
  TProbe* b = Add("B", &Form);
  a->SetFocus();
  EXPECT_EQ(Log, (std::vector<std::string>{"enter-step Panel", "enter-step A"}));
  Log.clear();
  b->SetFocus();
  // Exits run from the innermost control outwards and enters from the outside in. Panel is left
  // because B is not inside it.
  EXPECT_EQ(Log, (std::vector<std::string>{"exit-step A", "exit-step Panel", "enter-step B"}));
  for (TProbe* p : {panel, a, b}) {
    // Each of the two SetFocus calls tells all three probes, including those that neither lost nor
    // gained the focus.
    EXPECT_EQ(p->FocusChanges, 2);
    EXPECT_EQ(p->LastFocusChange, b);
  }
  EXPECT_EQ(Form.ActiveControl(), b);
  EXPECT_TRUE(b->Focused());
  EXPECT_FALSE(a->Focused());
}

TEST_F(FormTest, TabMovesThroughTheTabOrderDepthFirst) {
  TProbe* second = Add("Second", &Form);
  TProbe* panel = Add("Panel", &Form);
  panel->SetTabStop(false);
  TProbe* inner2 = Add("Inner2", panel);
  TProbe* inner1 = Add("Inner1", panel);
  TProbe* first = Add("First", &Form);
  TProbe* off = Add("Off", &Form);
  first->SetTabOrder(0);
  inner1->SetTabOrder(0);
  off->SetEnabled(false);
  // First, Second, Panel(Inner1, Inner2), Off (disabled, skipped)
  first->SetFocus();
  const intptr_t tab = KeyDataFromShiftState({});
  const intptr_t backTab = KeyDataFromShiftState({ssShift});
  std::vector<TWinControl*> visited;
  // Starting at First, four Tabs visit Second, Inner1 and Inner2, then wrap round to First. Panel
  // has no tab stop of its own, yet its children are still visited.
  for (int i = 0; i < 4; ++i) {
    Form.FocusedControl()->Perform(CN_KEYDOWN, VK_TAB, tab);
    visited.push_back(Form.FocusedControl());
  }
  EXPECT_EQ(visited, (std::vector<TWinControl*>{second, inner1, inner2, first}));
  // Shift+Tab from First wraps backwards, past the disabled Off, to the last control that can take
  // the focus.
  Form.FocusedControl()->Perform(CN_KEYDOWN, VK_TAB, backTab);
  EXPECT_EQ(Form.FocusedControl(), inner2);
}

TEST_F(FormTest, TabIsKeptByAControlThatWantsIt) {
  TProbe* a = Add("A", &Form);
  Add("B", &Form);
  a->DialogCode = DLGC_WANTTAB;
  a->SetFocus();
  EXPECT_EQ(a->Perform(CN_KEYDOWN, VK_TAB, KeyDataFromShiftState({})), 0);
  EXPECT_TRUE(a->Focused());
}

TEST_F(FormTest, DialogKeysGoToTheControlsUntilOneAccepts) {
  TProbe* edit = Add("Edit", &Form);
  TProbe* taker = Add("Taker", &Form);
  TProbe* late = Add("Late", &Form);
  taker->TakesDialogKey = true;
  late->TakesDialogKey = true;
  edit->SetFocus();
  Log.clear();
  EXPECT_EQ(edit->Perform(CN_KEYDOWN, VK_RETURN, KeyDataFromShiftState({})), 1);
  // Late would accept the key as well, so a single entry shows that the search ended at Taker.
  EXPECT_EQ(Log, (std::vector<std::string>{"dialogkey 13"}));
  // A control that wants Enter keeps it.
  Log.clear();
  edit->DialogCode = DLGC_WANTALLKEYS;
  EXPECT_EQ(edit->Perform(CN_KEYDOWN, VK_RETURN, KeyDataFromShiftState({})), 0);
  EXPECT_TRUE(Log.empty());
}

TEST_F(FormTest, CharactersAreOfferedAsAcceleratorsUnlessTheControlTypesThem) {
  TProbe* edit = Add("Edit", &Form);
  TProbe* button = Add("Button", &Form);
  button->AcceleratorChar = 'k';
  edit->DialogCode = DLGC_WANTCHARS;
  edit->SetFocus();
  Log.clear();
  EXPECT_EQ(edit->Perform(CN_CHAR, 'k', KeyDataFromShiftState({})), 0);
  // Alt makes the character an accelerator even for a control that types characters itself. Of the
  // three messages, just the first, a plain k while DLGC_WANTCHARS is set, is not offered, which
  // leaves two log entries.
  EXPECT_EQ(edit->Perform(CN_CHAR, 'k', KeyDataFromShiftState({ssAlt})), 1);
  edit->DialogCode = 0;
  EXPECT_EQ(edit->Perform(CN_CHAR, 'k', KeyDataFromShiftState({})), 1);
  EXPECT_EQ(Log, (std::vector<std::string>{"dialogchar", "dialogchar"}));
}

TEST_F(FormTest, RemovedOrDestroyedControlsLoseTheFocus) {
  TProbe* a = Add("A", &Form);
  a->SetFocus();
  delete a;
  EXPECT_EQ(Form.FocusedControl(), nullptr);
  EXPECT_EQ(Form.ActiveControl(), nullptr);
  TProbe* panel = Add("Panel", &Form);
  TProbe* inner = Add("Inner", panel);
  inner->SetFocus();
  // Taking the panel off the form must also clear a focus that lies deeper, on a child of the
  // panel.
  panel->SetParent(nullptr);
  EXPECT_EQ(Form.FocusedControl(), nullptr);
  delete panel;
}

TEST_F(FormTest, CannotFocusADisabledOrHiddenControl) {
  TProbe* a = Add("A", &Form);
  a->SetEnabled(false);
  EXPECT_FALSE(a->CanFocus());
  EXPECT_THROW(a->SetFocus(), Exception);
  // Enabled again before it is hidden, so that each condition is seen to block the focus by
  // itself.
  a->SetEnabled(true);
  a->SetVisible(false);
  EXPECT_FALSE(a->CanFocus());
}

TEST_F(FormTest, KeysFromQtFollowTheSteps) {
  TProbe* a = Add("A", &Form);
  TProbe* b = Add("B", &Form);
  b->SetLeft(50);
  Form.Show();
  // The window has to be active before keys are sent, and activation is also what gives A the
  // focus.
  ASSERT_TRUE(TStateWait::Active(Form.Widget()));
  EXPECT_TRUE(a->Focused());  // the first control in tab order
  Log.clear();
  QWindow* window = Form.Widget()->windowHandle();
  QTest::keyClick(window, Qt::Key_K);
  // The press of Tab is consumed by the move and logs no "keydown 9"; by the time of its release B
  // has the focus.
  QTest::keyClick(window, Qt::Key_Tab);
  QTest::keyClick(window, 'K', Qt::ShiftModifier);
  // The release of Tab reaches the newly focused control, as does Shift.
  EXPECT_EQ(Log,
            (std::vector<std::string>{"keydown 75", "keypress k", "keyup 75", "exit-step A", "enter-step B", "keyup 9",
                                      "keydown 16 shift", "keydown 75 shift", "keypress K", "keyup 75", "keyup 16"}));
  // Qt's own focus widget has to agree with the form's focused control.
  EXPECT_EQ(QApplication::focusWidget(), b->Widget());
}
