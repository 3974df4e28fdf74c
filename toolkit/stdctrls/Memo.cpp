/*
 * Keeps a memo's lines in FLineStore and copies them to and from a plain text edit only when
 * needed. FLinesPending means the store is ahead of the widget, FWidgetNewer that the user's
 * typing is ahead of the store. Changes by code go through EditLines and then LinesChanged, and
 * reach the widget in ShowPendingLines at its next paint or input; typed text comes back through
 * TakeLinesFromWidget when the lines are next read or the widget goes away.
 */
#include "toolkit/stdctrls/Memo.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include "toolkit/Application.h"
#include "toolkit/PropertyTable.h"
#include "toolkit/TextUtils.h"
#include "toolkit/stdctrls/Edges.h"
#include "toolkit/stdctrls/TextFieldLook.h"

// The plain text edit without Qt's frame; the layer's sunken edge is drawn
// around the viewport. Pending lines are handed over as the viewport is about
// to paint, and before anything the user does can reach the text.
class TMemoWidget : public QPlainTextEdit {
public:
  TMemoWidget(TMemo* memo, QWidget* parent) : QPlainTextEdit(parent), FMemo(memo) {
    setFrameStyle(QFrame::NoFrame);
    const int border = ControlBorderSize(true);
    // The margins keep the viewport clear of the strip in which event() draws the border.
    setViewportMargins(border, border, border, border);
    document()->setDocumentMargin(1);
  }
  void Detach() { FMemo = nullptr; }

protected:
  bool event(QEvent* event) override {
    // Runs before the base class handles the input; otherwise a key would edit the old text, and
    // the pending lines would then overwrite it.
    if (FMemo && TouchesText(event->type())) FMemo->ShowPendingLines();
    if (event->type() == QEvent::KeyPress && FMemo && !FMemo->WantReturns()) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Ignoring the event and returning false lets Qt offer the Return key to the parent widget
        // instead of breaking the line.
        event->ignore();
        return false;
      }
    }
    const bool result = QPlainTextEdit::event(event);
    // The border is drawn after the base class has painted, so it ends up on top.
    if (event->type() == QEvent::Paint) {
      QPainter painter(this);
      DrawControlBorder(painter, width(), height(), true);
    }
    return result;
  }

  bool viewportEvent(QEvent* event) override {
    // Paint and mouse events of the text area arrive here, not in event(). Paint counts too, since
    // this is where lines changed by code become visible.
    if (FMemo && (event->type() == QEvent::Paint || TouchesText(event->type()))) FMemo->ShowPendingLines();
    return QPlainTextEdit::viewportEvent(event);
  }

private:
  static bool TouchesText(QEvent::Type type) {
    switch (type) {
      case QEvent::FocusIn:
      case QEvent::KeyPress:
      case QEvent::InputMethod:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::Drop: return true;
      default: return false;
    }
  }

  TMemo* FMemo;
};

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner), FLines(std::make_unique<TMemoStrings>(*this)) {
  SetBounds(0, 0, 185, 89);
  SetColor(clWindow);
  SetParentColor(false);
  SetTabStop(true);
}

TMemo::~TMemo() {
  // From here on the widget's event handlers skip their calls into the memo.
  if (auto* widget = dynamic_cast<TMemoWidget*>(Widget())) widget->Detach();
}

const TPropertyTable& TMemo::ClassProperties() {
  static const TIdentTable scrollStyles = {
      {"ssNone", ssNone}, {"ssHorizontal", ssHorizontal}, {"ssVertical", ssVertical}, {"ssBoth", ssBoth}};
  static const TPropertyTable table = TPropertyTable(&TWinControl::ClassProperties())
                                          .Strings("Lines.Strings", &TMemo::SetLines)
                                          .Boolean("WordWrap", &TMemo::SetWordWrap)
                                          .Enum("ScrollBars", &TMemo::SetScrollBars, scrollStyles)
                                          .Boolean("WantReturns", &TMemo::SetWantReturns)
                                          .Boolean("WantTabs", &TMemo::SetWantTabs)
                                          .Boolean("ReadOnly", &TMemo::SetReadOnly);
  return table;
}

void TMemo::SetLines(const std::vector<std::string>& lines) {
  // EditLines first takes in any typed text, which clears FWidgetNewer. Without that, the next
  // read would replace the new lines with the widget's old text.
  EditLines() = lines;
  LinesChanged();
}

void TMemo::SetWordWrap(bool value) {
  FWordWrap = value;
  ApplyWrapAndScrollBars();
}

void TMemo::SetScrollBars(TScrollStyle value) {
  FScrollBars = value;
  ApplyWrapAndScrollBars();
}

void TMemo::SetWantTabs(bool value) {
  FWantTabs = value;
  // Qt's setting is the reverse of this one: when the memo wants tabs, Tab must not change the
  // focus.
  if (auto* edit = dynamic_cast<QPlainTextEdit*>(Widget())) edit->setTabChangesFocus(!value);
}

void TMemo::SetReadOnly(bool value) {
  FReadOnly = value;
  // Read-only stops only the user; setPlainText still works, so lines set by code are shown.
  if (auto* edit = dynamic_cast<QPlainTextEdit*>(Widget())) edit->setReadOnly(value);
}

// ---- Lines -------------------------------------------------------------------------

const std::vector<std::string>& TMemo::LineStore() const {
  // A const read may refill the store. The reference shows the lines as of this call; later typing
  // appears only after another call.
  if (FWidgetNewer) TakeLinesFromWidget();
  return FLineStore;
}

std::vector<std::string>& TMemo::EditLines() {
  if (FWidgetNewer) TakeLinesFromWidget();
  return FLineStore;
}

void TMemo::LinesChanged() {
  // Must follow each change made through EditLines. Only a repaint is requested, so a hundred
  // added lines cost one setPlainText at the next paint, not a hundred.
  FLinesPending = true;
  if (auto* edit = dynamic_cast<QPlainTextEdit*>(Widget())) edit->viewport()->update();
}

void TMemo::ShowPendingLines() {
  auto* edit = dynamic_cast<QPlainTextEdit*>(Widget());
  if (!FLinesPending || !edit) return;
  std::string text;
  for (size_t i = 0; i < FLineStore.size(); ++i) {
    // The break goes between lines, not after the last: "a" and "b" become "a\nb".
    if (i > 0) text += '\n';
    text += FLineStore[i];
  }
  // setPlainText emits textChanged, which ends in UserEdited. The flag keeps the memo's own update
  // from counting as typing.
  FSettingWidgetText = true;
  edit->setPlainText(ToQString(text));
  FSettingWidgetText = false;
  FLinesPending = false;
  FWidgetNewer = false;
}

std::string TMemo::WidgetText() const {
  auto* edit = dynamic_cast<QPlainTextEdit*>(Widget());
  return edit ? FromQString(edit->toPlainText()) : std::string();
}

// The widget's text, line by line; an empty text has no lines.
void TMemo::TakeLinesFromWidget() const {
  FWidgetNewer = false;
  FLineStore.clear();
  const std::string text = WidgetText();
  if (text.empty()) return;
  size_t start = 0;
  // Each pass cuts one line at the next break, and the rest after the last break is added below.
  // "a\n\nb" gives "a", "" and "b"; "a\n" gives "a" and "", so a final empty line is kept.
  for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    FLineStore.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  FLineStore.push_back(text.substr(start));
}

void TMemo::UserEdited() {
  if (!FSettingWidgetText) FWidgetNewer = true;
}

// ---- Widget --------------------------------------------------------------------------

void TMemo::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE:
      message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
      // Return and Tab are claimed only when wanted; otherwise they are left to dialog navigation.
      if (FWantReturns) message.Result |= DLGC_WANTALLKEYS;
      if (FWantTabs) message.Result |= DLGC_WANTTAB;
      return;
    case CM_FONTCHANGED:
    case WM_DPICHANGED:
    case CM_COLORCHANGED:
    case CM_ENABLEDCHANGED: ApplyLook(); break;
    default: break;
  }
  TWinControl::WndProc(message);
}

QWidget* TMemo::CreateWidget(QWidget* parentWidget) {
  auto* edit = new TMemoWidget(this, parentWidget);
  QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this] { UserEdited(); });
  return edit;
}

void TMemo::WidgetCreated() {
  TWinControl::WidgetCreated();
  // CreateWidget returns a TMemoWidget, so the static cast holds. Settings made before the widget
  // existed were only stored and are applied here.
  auto* edit = static_cast<QPlainTextEdit*>(Widget());
  edit->setFocusPolicy(Qt::StrongFocus);
  edit->setTabChangesFocus(!FWantTabs);
  edit->setReadOnly(FReadOnly);
  ApplyLook();
  ApplyWrapAndScrollBars();
  // A new widget shows the lines from its first paint on; what the old one
  // held was read back first.
  FLinesPending = true;
  edit->viewport()->update();
}

// What the user typed is kept before the widget goes.
void TMemo::WidgetDestroying() {
  // Has to come before the widget goes: without one, WidgetText returns an empty string and the
  // store would be emptied.
  if (FWidgetNewer) TakeLinesFromWidget();
  if (auto* widget = dynamic_cast<TMemoWidget*>(Widget())) widget->Detach();
  TWinControl::WidgetDestroying();
}

void TMemo::ApplyLook() {
  if (QWidget* widget = Widget()) ApplyTextFieldLook(*widget, *this);
}

void TMemo::ApplyWrapAndScrollBars() {
  auto* edit = dynamic_cast<QPlainTextEdit*>(Widget());
  if (!edit) return;
  const bool horizontal = FScrollBars == ssHorizontal || FScrollBars == ssBoth;
  const bool vertical = FScrollBars == ssVertical || FScrollBars == ssBoth;
  // With wrapping on, lines break at the viewport's width. A single word wider than that is broken
  // inside, as the next call allows.
  edit->setLineWrapMode(FWordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  // A bar that was asked for appears only when the text overflows; one that was not stays hidden
  // even then. ssBoth counts for both directions.
  edit->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  edit->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}
