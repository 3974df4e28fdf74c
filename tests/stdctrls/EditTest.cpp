// The edit box: its text, typed or set, has no length limit.
#include <QCoreApplication>
#include <QLineEdit>
#include "tests/stdctrls/ScreenScale.h"
#include "tests/support/FormFixture.h"
#include "toolkit/stdctrls/Edit.h"

class EditTest : public TFormFixture {
protected:
  void SetUp() override {
    TFormFixture::SetUp();
    Edit = Add<TEdit>(10, 10, 200, 21);
    ShowForm();
  }
  QLineEdit* Line() const { return static_cast<QLineEdit*>(Edit->Widget()); }

  TEdit* Edit = nullptr;
};

// Qt's line edit stops at 32,767 characters unless told otherwise.
TEST_F(EditTest, TakesTextBeyondQtsDefaultLimit) {
  const std::string typed(40000, 't');
  Line()->insert(QString::fromStdString(typed));
  EXPECT_EQ(Edit->Text().size(), typed.size());
  Line()->insert(QStringLiteral("!"));
  EXPECT_EQ(Edit->Text(), typed + "!");

  const std::string set(70000, 's');
  Edit->SetText(set);
  EXPECT_EQ(Line()->text().size(), static_cast<qsizetype>(set.size()));
  EXPECT_EQ(Edit->Text(), set);
}

// The text boxes take their font smoothed on a scaled screen, and again when
// the widget is told it came onto another screen.
class EditAtScreenScale : public EditTest {};

TEST_F(EditAtScreenScale, SmoothsItsTextOnAScaledScreenOnly) {
  const bool smoothed = !ScreenScale().IsUnit();
  auto smoothing = [this] { return (Line()->font().styleStrategy() & QFont::NoAntialias) == 0; };
  EXPECT_EQ(smoothing(), smoothed);
  Line()->setFont(QFont());
  QEvent moved(QEvent::ScreenChangeInternal);
  QCoreApplication::sendEvent(Line(), &moved);
  EXPECT_EQ(smoothing(), smoothed);
  EXPECT_EQ(Line()->font().pixelSize(), Edit->Font().PixelSize());
}
