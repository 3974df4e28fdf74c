// What a screen reader finds in both windows through Qt's accessibility
// interfaces: the tree with roles, names, states and rectangles, the press
// action of every kind of button, labels that name the controls they
// describe, and the events for focus, caption and page changes.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include "tests/ui/WizardFixture.h"
#include "toolkit/accessibility/AccessibleTree.h"
#include "toolkit/stdctrls/Label.h"

namespace {

struct TNode {
  int Depth;
  QAccessible::Role Role;
  std::string Name;
};

std::ostream& operator<<(std::ostream& out, const TNode& node) {
  return out << std::string(static_cast<size_t>(node.Depth) * 2, ' ') << node.Role << " \"" << node.Name << "\"";
}

bool operator==(const TNode& a, const TNode& b) { return a.Depth == b.Depth && a.Role == b.Role && a.Name == b.Name; }

QAccessibleInterface* Node(const TControl* control) {
  return QAccessible::queryAccessibleInterface(AccessibleNodeWidget(control));
}

// The tree as a screen reader reads it; Qt's own interfaces (the edit boxes,
// the list box) are read without their inner parts. Every child's parent and
// index lead back to where it was found.
void Walk(QAccessibleInterface* node, int depth, std::vector<TNode>& out) {
  out.push_back({depth, node->role(), node->text(QAccessible::Name).toStdString()});
  if (!ControlOfAccessibleNode(qobject_cast<QWidget*>(node->object()))) return;
  if (!IsSelfDrawn(ControlOfAccessibleNode(qobject_cast<QWidget*>(node->object())))) return;
  for (int i = 0; i < node->childCount(); ++i) {
    QAccessibleInterface* child = node->child(i);
    EXPECT_NE(child, nullptr) << "child " << i << " of " << node->text(QAccessible::Name).toStdString();
    if (!child) continue;
    EXPECT_EQ(child->parent(), node) << child->text(QAccessible::Name).toStdString();
    EXPECT_EQ(node->indexOfChild(child), i) << child->text(QAccessible::Name).toStdString();
    Walk(child, depth + 1, out);
  }
}

std::vector<TNode> TreeOf(TControl* control) {
  std::vector<TNode> nodes;
  Walk(Node(control), 0, nodes);
  return nodes;
}

// The rectangle on the screen where the control is painted.
QRect ScreenRect(const TControl* control) {
  return QRect(control->Widget()->mapToGlobal(QPoint(0, 0)), QSize(control->Width(), control->Height()));
}

void Press(const TControl* control) {
  QAccessibleActionInterface* actions = Node(control)->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  actions->doAction(QAccessibleActionInterface::pressAction());
}

}  // namespace

TEST_F(TWizardTest, MainWindowReadsAsTwoPushButtonsInAFrame) {
  Form1->Show();
  Settle();
  const std::vector<TNode> expected = {
      {0, QAccessible::Window, "Velumbra"}, {1, QAccessible::Pane, ""},
      {2, QAccessible::Pane, ""},           {3, QAccessible::PushButton, "New Photo Album"},
      {3, QAccessible::PushButton, "Exit"},
  };
  EXPECT_EQ(TreeOf(Form1), expected);
  EXPECT_EQ(Node(Form1)->parent(), QAccessible::queryAccessibleInterface(qApp));
  EXPECT_TRUE(Node(Form1)->state().active);

  // The focused rounded button is the one Enter clicks.
  struct TButtonState {
    TControl* Button;
    bool Focused;
    bool Default;
  };
  for (const TButtonState& b :
       {TButtonState{Form1->OButton2, true, true}, TButtonState{Form1->OButton3, false, false}}) {
    const QAccessible::State state = Node(b.Button)->state();
    EXPECT_TRUE(state.focusable) << b.Button->Name();
    EXPECT_EQ(bool(state.focused), b.Focused) << b.Button->Name();
    EXPECT_EQ(bool(state.defaultButton), b.Default) << b.Button->Name();
    EXPECT_FALSE(state.disabled) << b.Button->Name();
  }
  for (TControl* control :
       std::vector<TControl*>{Form1->Panel1, Form1->JvStaticText1, Form1->OButton2, Form1->OButton3})
    EXPECT_EQ(Node(control)->rect(), ScreenRect(control)) << control->Name();
  EXPECT_EQ(Node(Form1->OButton3)->rect().size(), QSize(113, 25));

  Form1->OButton3->SetEnabled(false);
  EXPECT_TRUE(Node(Form1->OButton3)->state().disabled);
  EXPECT_FALSE(Node(Form1->OButton3)->state().focusable);
}

TEST_F(TWizardTest, EveryWizardPageReadsInOrderWithNamedFields) {
  OpenWizard();
  const std::string title = Form2->Label3->Caption();
  const std::string author = Form2->Label8->Caption();
  const std::vector<std::vector<TNode>> pages = {
      {
          {2, QAccessible::Pane, ""},
          {3, QAccessible::StaticText, Form2->Label1->Caption()},
          {3, QAccessible::StaticText, Form2->Label2->Caption()},
          {3, QAccessible::StaticText, author},
          {3, QAccessible::StaticText, title},
          {3, QAccessible::Graphic, "Welcome picture: the top of a web browser window"},
          {3, QAccessible::EditableText, title},
          {3, QAccessible::PushButton, "Continue"},
          {3, QAccessible::EditableText, author},
      },
      {
          {2, QAccessible::Pane, ""},
          {3, QAccessible::StaticText, Form2->Label4->Caption()},
          {3, QAccessible::StaticText, Form2->Label5->Caption()},
          {3, QAccessible::Graphic, "Preview"},
          {3, QAccessible::Pane, ""},
          {4, QAccessible::List, Form2->Label4->Caption() + " " + Form2->Label5->Caption()},
          {3, QAccessible::PushButton, "Add Photos..."},
          {3, QAccessible::PushButton, "Delete Selected Photos..."},
          {3, QAccessible::PushButton, "Continue"},
      },
      {
          {2, QAccessible::Pane, ""},
          {3, QAccessible::StaticText, Form2->Label6->Caption()},
          {3, QAccessible::StaticText, Form2->Label7->Caption()},
          {3, QAccessible::PushButton, "Please select a folder..."},
          {3, QAccessible::PushButton, "Create"},
          {3, QAccessible::EditableText, "Album pages"},
      },
  };
  for (int page = 0; page < 3; ++page) {
    TurnTo(page);
    std::vector<TNode> expected = {{0, QAccessible::Window, "New Photo Album"}, {1, QAccessible::Pane, ""}};
    expected.insert(expected.end(), pages[static_cast<size_t>(page)].begin(), pages[static_cast<size_t>(page)].end());
    EXPECT_EQ(TreeOf(Form2), expected) << "page " << page + 1;
  }
}

TEST_F(TWizardTest, RectanglesAreThePaintedControlsOnTheScreen) {
  OpenWizard();
  TurnTo(1);
  for (TControl* control :
       std::vector<TControl*>{Form2->Notebook1, Form2->Label4, Form2->Image2, Form2->Panel1, Form2->Button3}) {
    const QRect rect = Node(control)->rect();
    EXPECT_EQ(rect, ScreenRect(control)) << control->Name();
  }
  // The panel's border is the panel's; the list box inside it is Qt's own.
  EXPECT_EQ(Node(Form2->Panel1)->rect().size(), QSize(209, 153));
  const QRect list = Node(Form2->ListBox1)->rect();
  EXPECT_EQ(list.topLeft(), Node(Form2->Panel1)->rect().topLeft() + QPoint(2, 2));
  EXPECT_EQ(Node(Form2->Image2)->imageInterface()->imageDescription(), "Preview");
  EXPECT_EQ(Node(Form2->Image1)->rect(), QRect()) << "a picture on a hidden page has no place";
}

// The label side of the relation names the control; the control's name
// comes from the label and follows its caption.
TEST_F(TWizardTest, LabelsNameTheControlsTheyDescribe) {
  OpenWizard();
  struct TLabelled {
    TLabel* Label;
    TControl* Control;
  };
  for (const TLabelled& l : {TLabelled{Form2->Label3, Form2->Edit1}, TLabelled{Form2->Label8, Form2->Edit2},
                             TLabelled{Form2->Label4, Form2->ListBox1}, TLabelled{Form2->Label5, Form2->ListBox1}}) {
    const auto relations = Node(l.Label)->relations(QAccessible::Labelled);
    ASSERT_EQ(relations.size(), 1) << l.Label->Name();
    EXPECT_EQ(relations[0].first, Node(l.Control)) << l.Label->Name();
  }
  Form2->Label3->SetCaption("&Title");
  EXPECT_EQ(Node(Form2->Edit1)->text(QAccessible::Name), "Title");
  Form2->Label3->SetFocusControl(nullptr);
  EXPECT_EQ(Node(Form2->Edit1)->text(QAccessible::Name), "");
  Form2->Label3->SetFocusControl(Form2->Edit1);
  // The accelerator of the label moves the focus to the box it names.
  ASSERT_EQ(FocusedControl(), Form2->Edit1);
  Form2->Edit1->SetText("x");
  Key(Qt::Key_Tab);
  ASSERT_EQ(FocusedControl(), Form2->Button1);
  Key(Qt::Key_T, Qt::AltModifier);
  EXPECT_EQ(FocusedControl(), Form2->Edit1);
  EXPECT_EQ(Form2->Edit1->Text(), "x");
}

TEST_F(TWizardTest, PressRunsTheButtonsClickAfterTheCallReturns) {
  Form1->Show();
  Settle();
  Press(Form1->OButton2);
  EXPECT_FALSE(Form2->Visible()) << "the press waits for the event loop";
  Settle();
  EXPECT_TRUE(Form2->Visible());

  Press(Form2->Button1);
  Settle();
  EXPECT_EQ(Form2->Notebook1->PageIndex(), 1);
  TurnTo(2);

  // The bitmap button hands its modal result to the form, and the error of
  // "Create" without a folder reaches the application, not the caller.
  Form2->SetModalResult(mrNone);
  Press(Form2->BitBtn1);
  Settle();
  EXPECT_EQ(Form2->ModalResult(), mrOk);
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_FALSE(Form2->BitBtn1->Down());

  // A disabled button is not pressed.
  Errors.clear();
  Form2->BitBtn1->SetEnabled(false);
  Press(Form2->BitBtn1);
  Settle();
  EXPECT_TRUE(Errors.empty());
}

TEST_F(TWizardTest, TheDefaultButtonStateFollowsTheFocus) {
  OpenWizard();
  TurnTo(2);
  ASSERT_EQ(FocusedControl(), Form2->Button5);
  EXPECT_TRUE(Node(Form2->Button5)->state().defaultButton);
  EXPECT_FALSE(Node(Form2->BitBtn1)->state().defaultButton);
  Form2->Memo1->SetFocus();
  Settle();
  EXPECT_FALSE(Node(Form2->Button5)->state().defaultButton);
  EXPECT_TRUE(Node(Form2->BitBtn1)->state().defaultButton);
  EXPECT_EQ(Node(Form2->BitBtn1)->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
            QStringList());
}

TEST_F(TWizardTest, AcceleratorsAreStrippedFromNamesAndBecomeKeyBindings) {
  Form1->Show();
  Settle();
  Form1->OButton3->SetCaption("E&xit && leave");
  QAccessibleInterface* node = Node(Form1->OButton3);
  EXPECT_EQ(node->text(QAccessible::Name), "Exit & leave");
  EXPECT_EQ(node->text(QAccessible::Accelerator), "Alt+X");
  EXPECT_EQ(node->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
            QStringList{"Alt+X"});
}

// The events these changes raise are seen over the real accessibility bus
// (tests/road/accessibility_bus_test.py): Qt sends none on the offscreen
// platform. Here: what a screen reader reads after them.
TEST_F(TWizardTest, TheTreeFollowsPagesAndCaptions) {
  OpenWizard();
  TurnTo(1);
  ASSERT_EQ(Node(Form2->Notebook1)->childCount(), 1);
  EXPECT_EQ(Node(Form2->Notebook1)->child(0), Node(Form2->Notebook1->Pages(1)));
  TurnTo(2);
  EXPECT_EQ(Node(Form2->Notebook1)->child(0), Node(Form2->Notebook1->Pages(2)));
  Form2->Button5->SetCaption("/home/zoe/album");
  EXPECT_EQ(Node(Form2->Button5)->text(QAccessible::Name), "/home/zoe/album");
  Form2->Label7->SetVisible(false);
  EXPECT_EQ(Node(Form2->Notebook1->Pages(2))->childCount(), 4);
}

// A layout names the control a label describes; a name that is not there
// fails the layout with the name in the message.
TEST_F(TWizardTest, AnUnknownFocusControlFailsTheLayout) {
  TForm form(nullptr);
  EXPECT_THROW(
      {
        try {
          form.LoadLayoutText("object F: TForm\n object L: TLabel\n  FocusControl = Missing\n end\nend\n");
        } catch (const ELayoutError& e) {
          EXPECT_NE(e.Message().find("Missing"), std::string::npos) << e.Message();
          throw;
        }
      },
      ELayoutError);
}
