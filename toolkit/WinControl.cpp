/*
 * Implements the tree of nested controls on Qt widgets: who holds whom, who gets a message, the
 * tab order, the layout and the focus. Messages enter at WndProc, which runs a step of this
 * control, passes them down to the children or leaves them to TControl. Each control keeps two
 * lists that must agree, all children and the windowed ones in tab order, and InsertControl and
 * RemoveControl change both together with the parent link. Widgets follow the same tree, parent
 * before child, and may be missing while the controls already exist. The focus itself is recorded
 * by the form, so focus questions climb to it.
 */
#include "toolkit/WinControl.h"

#include <QWidget>
#include <algorithm>
#include <climits>
#include "toolkit/Form.h"
#include "toolkit/PropertyTable.h"
#include "toolkit/ToolkitTexts.h"

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

// The loop ends because a destroyed windowed child calls RemoveControl on its parent, which erases
// it from FControls. Taking children from the back keeps each erase cheap.
TWinControl::~TWinControl() {
  // Leave the parent while still a windowed control, so the form forgets
  // the focus it may hold; then the children go, and the widget.
  if (Parent()) Parent()->RemoveControl(this);
  while (!FControls.empty()) delete FControls.back();
  DestroyWidget();
}

const TPropertyTable& TWinControl::ClassProperties() {
  static const TPropertyTable table = TPropertyTable(&TControl::ClassProperties())
                                          .Integer("TabOrder", &TWinControl::SetTabOrder)
                                          .Boolean("TabStop", &TWinControl::SetTabStop)
                                          .Event("OnEnter", &TWinControl::SetOnEnter)
                                          .Event("OnExit", &TWinControl::SetOnExit)
                                          .Event("OnKeyDown", &TWinControl::SetOnKeyDown)
                                          .Event("OnKeyUp", &TWinControl::SetOnKeyUp)
                                          .Event("OnKeyPress", &TWinControl::SetOnKeyPress);
  return table;
}

// ---- Messages ------------------------------------------------------------------

void TWinControl::WndProc(TMessage& message) {
  // Cases that return keep the message from TControl, while those that break still reach it below.
  // For the three ambient changes the base class runs first and the children are told afterwards.
  switch (message.Msg) {
    case CN_KEYDOWN: HandleDialogKeyCheck(message); return;
    case CN_CHAR: HandleDialogCharCheck(message); return;
    case WM_KEYDOWN: HandleKeyDownMessage(message); return;
    case WM_KEYUP: HandleKeyUpMessage(message); return;
    case WM_CHAR: HandleCharMessage(message); return;
    case CM_ENTER: DoEnter(); return;
    case CM_EXIT: DoExit(); return;
    case CM_DIALOGKEY:
    case CM_DIALOGCHAR:
    case CM_FOCUSCHANGED: Broadcast(message); return;
    case WM_GETDLGCODE: message.Result = 0; return;
    case CM_COLORCHANGED:
      TControl::WndProc(message);
      NotifyControls(CM_PARENTCOLORCHANGED);
      return;
    case CM_FONTCHANGED:
      TControl::WndProc(message);
      NotifyControls(CM_PARENTFONTCHANGED);
      return;
    case CM_SHOWHINTCHANGED:
      TControl::WndProc(message);
      NotifyControls(CM_PARENTSHOWHINTCHANGED);
      return;
    case CM_VISIBLECHANGED:
      // Focused() is true only when a form was found, so the form needs no null test here.
      if (!Visible() && Focused()) GetParentForm(this)->SetFocusedControl(nullptr);
      break;
    default: break;
  }
  TControl::WndProc(message);
}

void TWinControl::Broadcast(TMessage& message) {
  // A copy: a handler may add or remove controls.
  const std::vector<TControl*> children = FControls;
  // A windowed child that receives one of the broadcast messages broadcasts it in turn, so the
  // search runs depth first through the whole subtree and ends at the first taker.
  for (TControl* child : children) {
    child->WndProc(message);
    if (message.Result != 0) return;
  }
}

void TWinControl::NotifyControls(uint32_t msg) {
  // One message serves all children, so a Result set by one child is still there for the next; it
  // stops nothing.
  TMessage message{msg, 0, 0, 0};
  const std::vector<TControl*> children = FControls;
  for (TControl* child : children) child->WndProc(message);
}

// ---- Keys ------------------------------------------------------------------------

// Tab, Enter and Escape that the control does not want go to its form first.
void TWinControl::HandleDialogKeyCheck(TMessage& message) {
  message.Result = 0;
  intptr_t mask = 0;
  switch (message.WParam) {
    case VK_TAB: mask = DLGC_WANTTAB; break;
    case VK_RETURN:
    case VK_ESCAPE: mask = DLGC_WANTALLKEYS; break;
    default: return;
  }
  // The form is asked only if the control's answer lacks the flag for this key. A control that
  // answers just DLGC_WANTTAB keeps Tab, but its Enter and Escape still go to the form. The
  // default answer in WndProc is 0, which wants nothing.
  if (Perform(WM_GETDLGCODE, 0, 0) & mask) return;
  if (TForm* form = GetParentForm(this))
    if (form->Perform(CM_DIALOGKEY, message.WParam, message.LParam) != 0) message.Result = 1;
}

// A character goes to the form as a possible accelerator when Alt is held or
// the control does not take characters itself.
void TWinControl::HandleDialogCharCheck(TMessage& message) {
  message.Result = 0;
  // Alt is tested before the control is asked, so Alt with a letter reaches the form even from a
  // control that wants characters.
  const bool alt = KeyDataToShiftState(message.LParam).Contains(ssAlt);
  if (!alt && (Perform(WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS)) return;
  if (TForm* form = GetParentForm(this))
    if (form->Perform(CM_DIALOGCHAR, message.WParam, message.LParam) != 0) message.Result = 1;
}

void TWinControl::HandleKeyDownMessage(TMessage& message) {
  auto key = static_cast<uint16_t>(message.WParam);
  // The key goes by reference: a handler that sets it to 0 swallows it and Result becomes 1. Any
  // other value is written back to WParam, so the sender sees a replaced key.
  KeyDown(key, KeyDataToShiftState(message.LParam));
  message.WParam = key;
  message.Result = key == 0 ? 1 : 0;
}

void TWinControl::HandleKeyUpMessage(TMessage& message) {
  auto key = static_cast<uint16_t>(message.WParam);
  KeyUp(key, KeyDataToShiftState(message.LParam));
  message.WParam = key;
  message.Result = key == 0 ? 1 : 0;
}

void TWinControl::HandleCharMessage(TMessage& message) {
  // Characters keep 32 bits, unlike the 16-bit key codes, so one above U+FFFF arrives whole.
  auto key = static_cast<char32_t>(message.WParam);
  KeyPress(key);
  message.WParam = static_cast<intptr_t>(key);
  message.Result = key == 0 ? 1 : 0;
}

void TWinControl::KeyDown(uint16_t& key, TShiftState shift) {
  if (FOnKeyDown) FOnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(uint16_t& key, TShiftState shift) {
  if (FOnKeyUp) FOnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char32_t& key) {
  if (FOnKeyPress) FOnKeyPress(this, key);
}

void TWinControl::DoEnter() {
  if (FOnEnter) FOnEnter(this);
}

void TWinControl::DoExit() {
  if (FOnExit) FOnExit(this);
}

// ---- Children ------------------------------------------------------------------

void TWinControl::InsertControl(TControl* control) {
  FControls.push_back(control);
  // The parent link must be set before the steps below: SetTabOrder would otherwise only store its
  // value again, and the ambient messages concern the new parent.
  control->SetParentLink({}, this);
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    FTabList.push_back(windowed);
    // Applies a tab order set before there was a parent. With A and B in the list, a new C with
    // pending 1 is first appended at 2, then moved to give A, C, B. During loading the number
    // stays for ApplyPendingTabOrders.
    if (windowed->FPendingTabOrder >= 0 && !windowed->ComponentState().Contains(csLoading)) {
      const int order = windowed->FPendingTabOrder;
      // Cleared first, since a number left behind would be sorted on again by a later
      // ApplyPendingTabOrders.
      windowed->FPendingTabOrder = -1;
      windowed->SetTabOrder(order);
    }
  }
  control->Perform(CM_PARENTCOLORCHANGED, 0, 0);
  control->Perform(CM_PARENTFONTCHANGED, 0, 0);
  control->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
  // Without a client widget here the child waits; WidgetCreated makes its widget later.
  if (ClientWidget()) control->CreateWidgetUnder(ClientWidget());
  if (control->Align() != alNone) AlignControls();
}

void TWinControl::RemoveControl(TControl* control) {
  auto it = std::find(FControls.begin(), FControls.end(), control);
  if (it == FControls.end()) return;
  // The form is told while the control is still linked to its parent. The control is only
  // detached, not deleted.
  if (TForm* form = GetParentForm(this)) form->ControlRemoving(control);
  FControls.erase(it);
  FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), control), FTabList.end());
  control->SetParentLink({}, nullptr);
  control->DestroyWidget();
  if (control->Align() != alNone) AlignControls();
}

bool TWinControl::ContainsControl(const TControl* control) const {
  // Climbing from the control upwards means a control contains itself, and null is contained
  // nowhere.
  for (const TControl* c = control; c; c = c->Parent())
    if (c == this) return true;
  return false;
}

// ---- Tab order -------------------------------------------------------------------

int TWinControl::TabOrder() const {
  if (!Parent() || ComponentState().Contains(csLoading)) return FPendingTabOrder;
  const auto& list = Parent()->FTabList;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int value) {
  if (!Parent() || ComponentState().Contains(csLoading)) {
    FPendingTabOrder = value;
    return;
  }
  auto& list = Parent()->FTabList;
  // The control is taken out before the range test, so value is its final index. In A, B, C,
  // moving A to 1 gives B, A, C; moving it to 2 meets a list of size 2 and appends, giving B, C,
  // A.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  if (value < 0 || value >= static_cast<int>(list.size()))
    list.push_back(this);
  else
    list.insert(list.begin() + value, this);
}

void TWinControl::SetTabStop(bool value) { FTabStop = value; }

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) const {
  // Appends without clearing the list, and takes disabled, hidden and non-tab-stop controls too;
  // the caller has to filter.
  for (TWinControl* child : FTabList) {
    list.push_back(child);
    child->GetTabOrderList(list);
  }
}

// The stored tab orders of the children: lowest first, unnumbered ones after
// them in the order they were read.
void TWinControl::ApplyPendingTabOrders() {
  // Pending values 3, -1, 0, -1 sort as 0, 3, -1, -1: a negative one counts as INT_MAX, and the
  // stable sort keeps equal ones in place.
  auto key = [](const TWinControl* c) { return c->FPendingTabOrder < 0 ? INT_MAX : c->FPendingTabOrder; };
  std::stable_sort(FTabList.begin(), FTabList.end(),
                   [&](const TWinControl* a, const TWinControl* b) { return key(a) < key(b); });
  for (TWinControl* child : FTabList) child->FPendingTabOrder = -1;
}

void TWinControl::Loaded() {
  TControl::Loaded();
  ApplyPendingTabOrders();
  AlignControls();
}

// ---- Alignment -----------------------------------------------------------------

void TWinControl::SetBounds(int left, int top, int width, int height) {
  // Compared before the base call stores the new size. A mere move needs no new layout, while a
  // resize of an aligned windowed child lays out its own children in turn.
  const bool resized = width != Width() || height != Height();
  TControl::SetBounds(left, top, width, height);
  if (resized) AlignControls();
}

void TWinControl::AlignControls() {
  TRect free = ClientRect();
  // The order decides who gets the corners: top and bottom take the full width, left and right the
  // height between them. In a free area of 200 by 100, a top child 20 high leaves 200 by 80, a
  // left child 50 wide then gets 50 by 80, and the client child gets 150 by 80.
  const TAlign order[] = {alTop, alBottom, alLeft, alRight, alClient};
  for (TAlign align : order) {
    for (TControl* c : FControls) {
      // Hidden children take up no space. Among children of equal alignment, the one inserted
      // first lies nearest the edge.
      if (c->Align() != align || !c->Visible()) continue;
      switch (align) {
        case alTop:
          c->SetBounds(free.Left, free.Top, free.Width(), c->Height());
          // The height is read again after SetBounds, so the free area shrinks by what the child
          // really has.
          free.Top += c->Height();
          break;
        case alBottom:
          c->SetBounds(free.Left, free.Bottom - c->Height(), free.Width(), c->Height());
          free.Bottom -= c->Height();
          break;
        case alLeft:
          c->SetBounds(free.Left, free.Top, c->Width(), free.Height());
          free.Left += c->Width();
          break;
        case alRight:
          c->SetBounds(free.Right - c->Width(), free.Top, c->Width(), free.Height());
          free.Right -= c->Width();
          break;
        // Only alClient gets here. The free area is not reduced, so several such children share
        // one rectangle.
        default: c->SetBounds(free.Left, free.Top, free.Width(), free.Height()); break;
      }
    }
  }
}

// ---- Focus -------------------------------------------------------------------------

bool TWinControl::CanFocus() const {
  const TForm* form = GetParentForm(this);
  if (!form) return false;
  for (const TControl* c = this; c; c = c->Parent()) {
    if (!c->Enabled()) return false;
    // The form's own visibility is not required, so a control can be given the focus before its
    // form is shown.
    if (c != form && !c->Visible()) return false;
  }
  return true;
}

bool TWinControl::Focused() const {
  const TForm* form = GetParentForm(this);
  return form && form->FocusedControl() == this;
}

void TWinControl::SetFocus() {
  TForm* form = GetParentForm(this);
  if (!form) {
    // Without a form there is no focus record, so Qt is asked directly; with no widget either,
    // nothing happens.
    if (HandleAllocated()) Widget()->setFocus(Qt::OtherFocusReason);
    return;
  }
  if (!CanFocus()) throw Exception(std::string(MessageTexts::SCannotFocus));
  form->SetFocusedControl(this);
}

// ---- Handle ------------------------------------------------------------------------

QWidget* TWinControl::Handle() {
  HandleNeeded();
  return Widget();
}

void TWinControl::HandleNeeded() {
  if (HandleAllocated()) return;
  if (Parent()) {
    Parent()->HandleNeeded();
    // Tested again because creating the parent's widget also creates its children's through
    // WidgetCreated, this one possibly among them.
    if (!HandleAllocated()) CreateWidgetUnder(Parent()->ClientWidget());
  } else {
    CreateWidgetUnder(nullptr);
  }
}

TPoint TWinControl::ClientOrigin() const {
  // A separate client widget gives its own screen position, as a frame or scrolling shifts it from
  // the control's corner.
  if (QWidget* client = ClientWidget(); client && client != Widget()) {
    const QPoint origin = client->mapToGlobal(QPoint(0, 0));
    return Point(origin.x(), origin.y());
  }
  return TControl::ClientOrigin();
}

void TWinControl::WidgetCreated() {
  for (TControl* child : FControls) child->CreateWidgetUnder(ClientWidget());
}

void TWinControl::WidgetDestroying() {
  for (TControl* child : FControls) child->DestroyWidget();
}

void TWinControl::RecreateWnd() {
  if (!HandleAllocated()) return;
  // Read before the widget goes. The focus is then given back straight to the new widget, without
  // SetFocus and its CanFocus test, which could throw.
  const bool focused = Focused();
  DestroyWidget();
  HandleNeeded();
  if (focused && HandleAllocated()) Widget()->setFocus(Qt::OtherFocusReason);
}

intptr_t TWinControl::StyleWord() const {
  intptr_t style = 0;
  if (Parent()) style |= WS_CHILD;
  // Visibility and enabled state are the control's own flags here; hidden or disabled parents do
  // not show in the word.
  if (Visible()) style |= WS_VISIBLE;
  if (FTabStop) style |= WS_TABSTOP;
  if (!Enabled()) style |= WS_DISABLED;
  return style;
}
