/*
 * Keeps a control's Text and the text of a QLineEdit equal in both directions. Typing raises
 * textChanged, which ends in TakeTextFromWidget; a CM_TEXTCHANGED message leads to
 * ApplyTextToWidget. A flag and a comparison stop the two from answering each other. Settings made
 * before the widget exists are kept in the control and applied by WidgetCreated.
 */
#include "toolkit/stdctrls/Edit.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <limits>
#include "toolkit/Application.h"
#include "toolkit/PropertyTable.h"
#include "toolkit/TextUtils.h"
#include "toolkit/stdctrls/Edges.h"
#include "toolkit/stdctrls/TextFieldLook.h"

namespace {

// The line edit without Qt's frame: its face in the control's colour, the
// text, and the layer's sunken edge over its border.
class TEditWidget : public QLineEdit {
public:
  explicit TEditWidget(QWidget* parent) : QLineEdit(parent) {
    setFrame(false);
    setTextMargins(2, 1, 2, 1);
  }

protected:
  void paintEvent(QPaintEvent* event) override {
    {
      // This painter has to end before the base class opens its own on the same widget, hence the
      // inner block.
      QPainter face(this);
      face.fillRect(rect(), palette().brush(QPalette::Base));
    }
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    DrawControlBorder(painter, width(), height(), true);
  }
};

}  // namespace

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 121, 21);
  SetColor(clWindow);
  SetParentColor(false);
  SetTabStop(true);
}

const TPropertyTable& TEdit::ClassProperties() {
  static const TPropertyTable table = TPropertyTable(&TWinControl::ClassProperties())
                                          .String("Text", &TEdit::SetText)
                                          .Boolean("ReadOnly", &TEdit::SetReadOnly);
  return table;
}

// Without a widget the value is only stored, and WidgetCreated applies it later.
void TEdit::SetReadOnly(bool value) {
  FReadOnly = value;
  if (auto* edit = qobject_cast<QLineEdit*>(Widget())) edit->setReadOnly(value);
}

void TEdit::SelectAll() {
  if (auto* edit = qobject_cast<QLineEdit*>(Widget())) edit->selectAll();
}

void TEdit::WndProc(TMessage& message) {
  switch (message.Msg) {
    // Answered without the base class. Tab and the full set of keys are not claimed, which leaves
    // the dialog keys to the form.
    case WM_GETDLGCODE: message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case CM_TEXTCHANGED: ApplyTextToWidget(); break;
    case CM_FONTCHANGED:
    case WM_DPICHANGED:
    case CM_COLORCHANGED:
    case CM_ENABLEDCHANGED: ApplyLook(); break;
    default: break;
  }
  TWinControl::WndProc(message);
}

QWidget* TEdit::CreateWidget(QWidget* parentWidget) {
  auto* edit = new TEditWidget(parentWidget);
  // The widget is also the context of the connection, so the connection ends when the widget is
  // destroyed.
  QObject::connect(edit, &QLineEdit::textChanged, edit,
                   [this] { Application->Call([this] { TakeTextFromWidget(); }); });
  return edit;
}

void TEdit::WidgetCreated() {
  TWinControl::WidgetCreated();
  auto* edit = static_cast<QLineEdit*>(Widget());
  edit->setFocusPolicy(Qt::StrongFocus);
  edit->setReadOnly(FReadOnly);
  // The box takes text of any length; Qt's own default stops at 32767.
  edit->setMaxLength(std::numeric_limits<int>::max());
  ApplyLook();
  // Must follow setMaxLength, since setText cuts the text at the limit in force.
  ApplyTextToWidget();
}

void TEdit::ApplyLook() {
  if (QWidget* widget = Widget()) ApplyTextFieldLook(*widget, *this);
}

void TEdit::ApplyTextToWidget() {
  auto* edit = qobject_cast<QLineEdit*>(Widget());
  // Setting equal text again would move the caret to the end and clear the undo history, so text
  // that came from the widget is not written back.
  if (!edit || FromQString(edit->text()) == Text()) return;
  FSettingWidgetText = true;
  edit->setText(ToQString(Text()));
  FSettingWidgetText = false;
}

void TEdit::TakeTextFromWidget() {
  if (FSettingWidgetText) return;
  if (auto* edit = qobject_cast<QLineEdit*>(Widget())) SetText(FromQString(edit->text()));
}

// Entering by keyboard selects the text; a click places the caret instead.
void TEdit::DoEnter() {
  if (!(QApplication::mouseButtons() & Qt::LeftButton)) SelectAll();
  TWinControl::DoEnter();
}
