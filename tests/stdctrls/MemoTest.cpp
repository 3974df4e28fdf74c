// The memo: lines kept in memory and handed to the widget when it paints;
// typing read back; word wrap only on screen; no scroll bars.
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include "tests/support/FormFixture.h"
#include "toolkit/stdctrls/Memo.h"

class MemoTest : public TFormFixture {
protected:
  void SetUp() override {
    TFormFixture::SetUp();
    Memo = Add<TMemo>(10, 10, 200, 120);
    ShowForm();
  }
  QPlainTextEdit* Edit() const { return static_cast<QPlainTextEdit*>(Memo->Widget()); }

  TMemo* Memo = nullptr;
};

// Thousands of changes between two paints cost the widget nothing; the next
// paint shows the lines as they are then.
TEST_F(MemoTest, LinesReachTheWidgetWhenItPaints) {
  for (int page = 0; page < 1000; ++page) {
    Memo->Lines().Clear();
    for (int line = 0; line < 10; ++line)
      Memo->Lines().Add("page " + std::to_string(page) + " line " + std::to_string(line));
  }
  EXPECT_TRUE(Memo->LinesPending());
  EXPECT_EQ(Memo->WidgetText(), "");
  EXPECT_EQ(Memo->Lines().Count(), 10);
  EXPECT_EQ(Memo->Lines()[9], "page 999 line 9");
  Memo->Widget()->grab();
  EXPECT_FALSE(Memo->LinesPending());
  EXPECT_EQ(Edit()->document()->blockCount(), 10);
  EXPECT_EQ(Edit()->document()->firstBlock().text(), "page 999 line 0");
}

TEST_F(MemoTest, TypingIsReadBackIntoTheLines) {
  Memo->Lines().Add("first");
  Memo->SetFocus();
  QTest::keyClick(Edit(), Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(Edit(), Qt::Key_Return);
  QTest::keyClicks(Edit(), "second");
  EXPECT_EQ(Memo->Lines().Count(), 2);
  EXPECT_EQ(Memo->Lines().Text(), "first\r\nsecond\r\n");
  Memo->Lines().Put(0, "one");
  Memo->Widget()->grab();
  EXPECT_EQ(Memo->WidgetText(), "one\nsecond");
}

// A long line shows on several screen lines but stays one line; the memo
// has no scroll bars.
TEST_F(MemoTest, WordWrapIsForDisplayOnly) {
  const std::string longLine(60, 'w');
  Memo->Lines().Add(longLine + " " + longLine);
  Memo->Widget()->grab();
  EXPECT_GT(Edit()->document()->firstBlock().layout()->lineCount(), 1);
  EXPECT_EQ(Memo->Lines().Count(), 1);
  EXPECT_EQ(Memo->WidgetText().find('\n'), std::string::npos);
  EXPECT_EQ(Edit()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(Edit()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

// Tab leaves the memo unless it wants tabs; Enter is kept out unless it
// wants returns.
TEST_F(MemoTest, WantTabsAndWantReturnsDecideTheKeys) {
  EXPECT_EQ(Memo->Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTTAB, 0);
  EXPECT_NE(Memo->Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0);
  Memo->SetWantReturns(false);
  Memo->SetFocus();
  QTest::keyClicks(Edit(), "a");
  QTest::keyClick(Edit(), Qt::Key_Return);
  QTest::keyClicks(Edit(), "b");
  EXPECT_EQ(Memo->Lines().Text(), "ab\r\n");
}
