// The edit box: its text, typed or set, has no length limit.
#include <QLineEdit>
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
