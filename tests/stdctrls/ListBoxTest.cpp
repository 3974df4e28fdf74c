// The list box: OnClick on every selection or caret change the user makes by
// mouse or keyboard, never on changes made by the program; the caret apart
// from the selection; type-ahead.
#include <QApplication>
#include <QListView>
#include <QTest>
#include "base/StringList.h"
#include "tests/stdctrls/ScreenScale.h"
#include "tests/support/FormFixture.h"
#include "toolkit/stdctrls/ListBox.h"

class ListBoxTest : public TFormFixture {
protected:
  void SetUp() override {
    TFormFixture::SetUp();
    List = Add<TListBox>(10, 10, 200, 150);
    List->SetMultiSelect(true);
    List->SetItemHeight(13);
    List->SetOnClick([this](TObject*) { ++Clicks; });
    for (const char* item : {"alpha", "beta", "Gamma", "delta", "gamma two"}) List->Items().Add(item);
    ShowForm();
    List->SetFocus();
  }

  QListView* View() const { return static_cast<QListView*>(List->Widget()); }
  QPoint RowCentre(int row) const { return View()->visualRect(View()->model()->index(row, 0)).center(); }
  void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, modifiers, RowCentre(row));
  }
  std::vector<int> SelectedRows() const {
    std::vector<int> rows;
    for (int i = 0; i < List->Items().Count(); ++i)
      if (List->Selected(i)) rows.push_back(i);
    return rows;
  }

  TListBox* List = nullptr;
  int Clicks = 0;
};

TEST_F(ListBoxTest, RowsAreItemHeightHigh) {
  EXPECT_EQ(View()->visualRect(View()->model()->index(2, 0)).height(), 13);
  EXPECT_EQ(View()->visualRect(View()->model()->index(2, 0)).top(), 26);
}

TEST_F(ListBoxTest, UserSelectionChangesClickOnceEach) {
  ClickRow(1);
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(SelectedRows(), (std::vector<int>{1}));
  EXPECT_EQ(List->ItemIndex(), 1);
  QTest::keyClick(View(), Qt::Key_Down);
  EXPECT_EQ(Clicks, 2);
  EXPECT_EQ(SelectedRows(), (std::vector<int>{2}));
  QTest::keyClick(View(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Clicks, 3);
  EXPECT_EQ(SelectedRows(), (std::vector<int>{2, 3}));
  ClickRow(0, Qt::ShiftModifier);
  EXPECT_EQ(Clicks, 4);
  EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 1, 2}));
}

// Ctrl+click on a selected entry deselects it, makes it the caret, and still
// clicks, so it is previewed.
TEST_F(ListBoxTest, CtrlClickOnASelectedEntryDeselectsItAndClicks) {
  ClickRow(1);
  ClickRow(3, Qt::ControlModifier);
  ASSERT_EQ(SelectedRows(), (std::vector<int>{1, 3}));
  const int before = Clicks;
  ClickRow(1, Qt::ControlModifier);
  EXPECT_EQ(SelectedRows(), (std::vector<int>{3}));
  EXPECT_EQ(List->ItemIndex(), 1);
  EXPECT_EQ(Clicks, before + 1);
}

// Typed letters select the first entry beginning with them, in any case,
// alone, and click.
TEST_F(ListBoxTest, TypingSelectsTheFirstMatchAlone) {
  ClickRow(0);
  ClickRow(4, Qt::ControlModifier);
  const int before = Clicks;
  ASSERT_EQ(QApplication::focusWidget(), View());
  Type("GA");
  EXPECT_EQ(SelectedRows(), (std::vector<int>{2}));
  EXPECT_EQ(List->ItemIndex(), 2);
  EXPECT_EQ(Clicks, before + 1) << "one click: the second letter keeps the entry the first one picked";
}

// The program's changes raise no click: items added, replaced, deleted and
// cleared, entries selected, the caret moved.
TEST_F(ListBoxTest, ProgramChangesRaiseNoClick) {
  TStringList more;
  more.Add("epsilon");
  more.Add("zeta");
  List->Items().AddStrings(more);
  List->Items().Delete(0);
  List->Items().Put(0, "BETA");
  List->SetSelected(1, true);
  List->SetSelected(3, true);
  List->SetItemIndex(4);
  EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 3}));
  EXPECT_EQ(List->ItemIndex(), 4);
  List->DeleteSelected();
  EXPECT_EQ(List->Items().Text(), "BETA\r\ndelta\r\nepsilon\r\nzeta\r\n");
  List->Clear();
  EXPECT_EQ(List->Items().Count(), 0);
  List->SetItemIndex(0);
  EXPECT_EQ(List->ItemIndex(), -1);
  EXPECT_EQ(Clicks, 0);
}

// Setting ItemIndex moves the caret only: the selection stays and the next
// Down key moves from the new caret.
TEST_F(ListBoxTest, ItemIndexMovesTheCaretOnly) {
  ClickRow(3);
  const int before = Clicks;
  List->SetItemIndex(0);
  EXPECT_EQ(SelectedRows(), (std::vector<int>{3}));
  EXPECT_EQ(List->ItemIndex(), 0);
  EXPECT_EQ(Clicks, before);
  QTest::keyClick(View(), Qt::Key_Down);
  EXPECT_EQ(SelectedRows(), (std::vector<int>{1}));
  EXPECT_EQ(Clicks, before + 1);
}

TEST_F(ListBoxTest, IndexOutOfRangeRaisesTheListError) {
  EXPECT_THROW(List->Items()[5], EStringListError);
  EXPECT_THROW(List->Items().Insert(7, "x"), EStringListError);
  try {
    List->Items().Delete(-1);
    FAIL();
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (-1)");
  }
}

// On a scaled screen the rows are drawn at the screen's pixels: the text
// smoothed (one colour at 100 %), the caret's focus mark around the whole
// row.
class ListBoxAtScreenScale : public ListBoxTest {};

TEST_F(ListBoxAtScreenScale, DrawsRowsAndTheFocusMarkAtTheScreensPixels) {
  List->SetItemIndex(1);
  const TDeviceScale scale = ScreenScale();
  const QImage image = View()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(image.devicePixelRatio(), scale.Ratio());
  const QRect row = View()->visualRect(View()->model()->index(1, 0));
  const TRect device = scale.Rect(Rect(row.left(), row.top(), row.right() + 1, row.bottom() + 1));
  const QRgb base = ColorToQRgb(clWindow);
  TRect text = device;
  InflateRect(text, -scale.LineWidth(1), -scale.LineWidth(1));
  EXPECT_EQ(ColoursIn(image, text, base).size() > 2, !scale.IsUnit());
  // The mark's dots on the row's last column.
  const TRect right = Rect(device.Right - 1, device.Top, device.Right, device.Bottom);
  EXPECT_EQ(ColoursIn(image, right, base), (std::set<QRgb>{base ^ 0x00FFFFFFu}));
}
