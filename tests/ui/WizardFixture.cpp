#include "WizardFixture.h"

#include "WinApi.h"

void TWizardTest::SetUp() {
  InitializeUnits();
  CreateForms();
  Application->SetOnException([this](TObject*, const Exception& E) { Errors.push_back(E.Message()); });
}

void TWizardTest::TearDown() {
  Application->SetOnException(nullptr);
  delete Form2;
  delete Form1;
  Form1 = nullptr;
  Form2 = nullptr;
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TWizardTest::Click(TControl* control) {
  ASSERT_NE(control->Widget(), nullptr);
  ClickAt(control->Widget(), control->Widget()->rect().center());
}

void TWizardTest::ClickAt(QWidget* widget, QPoint point, Qt::KeyboardModifiers modifiers) {
  QTest::mouseClick(widget, Qt::LeftButton, modifiers, point);
}

void TWizardTest::Key(int key, Qt::KeyboardModifiers modifiers) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
}

void TWizardTest::Type(const QString& text) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClicks(focus, text);
}

TControl* TWizardTest::FocusedControl() {
  for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
    if (TControl* control = FindControl(w)) return control;
  return nullptr;
}

void TWizardTest::Settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

void TWizardTest::OpenWizard() {
  Form1->Show();
  Settle();
  Click(Form1->OButton2);
  Settle();
}

void TWizardTest::TurnTo(int page) {
  if (Form2->Notebook1->PageIndex() == 0 && page > 0) Click(Form2->Button1);
  if (Form2->Notebook1->PageIndex() == 1 && page > 1) Click(Form2->Button4);
  Settle();
  ASSERT_EQ(Form2->Notebook1->PageIndex(), page);
}
