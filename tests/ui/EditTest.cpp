// The edit box: its text, typed or set, has no length limit.
#include <QLineEdit>
#include "Edit.h"
#include "WizardFixture.h"

class EditTest : public ::testing::Test {
protected:
  void SetUp() override {
    Form = new TForm(Application);
    Form->SetBounds(100, 100, 300, 100);
    Edit = new TEdit(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(10, 10, 200, 21);
    Form->Show();
    TWizardTest::Settle();
  }
  void TearDown() override { delete Form; }
  QLineEdit* Line() const { return static_cast<QLineEdit*>(Edit->Widget()); }

  TForm* Form = nullptr;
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
