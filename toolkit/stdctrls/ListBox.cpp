/*
 * Keeps the items, the selection and the caret in a Qt model and selection model that the control
 * itself owns, so they do not depend on the view that shows them. The view reports user input as
 * BeginUserAction and EndUserAction around its own handling; selection signals in between set
 * FUserChanged, and the outermost end turns that into one Click. Settings are stored first and
 * passed on if a view exists; WidgetCreated applies the selection mode and the look to a new one.
 */
#include "toolkit/stdctrls/ListBox.h"

#include <QItemSelectionModel>
#include "base/Exceptions.h"
#include "base/MessageTexts.h"
#include "toolkit/PropertyTable.h"
#include "toolkit/TextUtils.h"
#include "toolkit/stdctrls/Edges.h"
#include "toolkit/stdctrls/ListBoxDelegate.h"
#include "toolkit/stdctrls/ListBoxModel.h"
#include "toolkit/stdctrls/ListBoxView.h"
#include "toolkit/stdctrls/TextFieldLook.h"

// FSelection is built on FModel, so FModel must stay declared before it: members are constructed
// in that order and destroyed in reverse.
TListBox::TListBox(TComponent* AOwner)
    : TWinControl(AOwner),
      FItems(std::make_unique<TListBoxStrings>(*this)),
      FModel(std::make_unique<TListBoxModel>()),
      FSelection(std::make_unique<QItemSelectionModel>(FModel.get())) {
  // Clicks come from the selection, not from the generic mouse path.
  SetControlStyle({csCaptureMouse, csDoubleClicks});
  SetBounds(0, 0, 121, 97);
  SetColor(clWindow);
  SetParentColor(false);
  SetTabStop(true);
  QObject::connect(FSelection.get(), &QItemSelectionModel::selectionChanged, [this] { SelectionChanged(); });
  // The caret can move without any change of selection, so both signals are needed. One click may
  // fire both; they only set a flag, so it still counts once.
  QObject::connect(FSelection.get(), &QItemSelectionModel::currentChanged, [this] { SelectionChanged(); });
}

TListBox::~TListBox() {
  // The members go before the base class destructor runs, so a view that still exists must first
  // let go of the list box and of the model.
  if (auto* view = dynamic_cast<TListBoxView*>(Widget())) {
    view->Detach();
    view->setModel(nullptr);
  }
  // Cuts the two lambdas that hold this, so nothing signalled during destruction calls back into
  // the list box.
  FSelection->disconnect();
}

const TPropertyTable& TListBox::ClassProperties() {
  static const TPropertyTable table = TPropertyTable(&TWinControl::ClassProperties())
                                          .Strings("Items.Strings", &TListBox::SetItems)
                                          .Integer("ItemIndex", &TListBox::SetItemIndex)
                                          .Boolean("MultiSelect", &TListBox::SetMultiSelect)
                                          .Boolean("ExtendedSelect", &TListBox::SetExtendedSelect)
                                          .Integer("ItemHeight", &TListBox::SetItemHeight)
                                          .Boolean("Ctl3D", &TListBox::SetCtl3D)
                                          .Boolean("ParentCtl3D", &TListBox::SetParentCtl3D);
  return table;
}

// ---- Items ------------------------------------------------------------------------

int TListBox::ItemCount() const { return FModel->rowCount(); }

std::string TListBox::ItemAt(int index) const {
  if (index < 0 || index >= ItemCount())
    throw EStringListError(Format(MessageTexts::SListIndexError, {std::to_string(index)}));
  return FModel->Items()[static_cast<size_t>(index)];
}

void TListBox::ReplaceItem(int index, const std::string& text) {
  // Called only for its range check, which throws before the model is touched.
  ItemAt(index);
  FModel->Replace(index, text);
}

void TListBox::InsertItem(int index, const std::string& text) {
  // An index equal to ItemCount() is allowed and appends: with three items, 3 is valid and 4
  // throws.
  if (index < 0 || index > ItemCount())
    throw EStringListError(Format(MessageTexts::SListIndexError, {std::to_string(index)}));
  FModel->Insert(index, text);
}

void TListBox::DeleteItem(int index) {
  ItemAt(index);
  FModel->Remove(index);
}

void TListBox::ClearItems() { FModel->Reset({}); }

void TListBox::SetItems(const std::vector<std::string>& items) { FModel->Reset(items); }

// ---- Selection ----------------------------------------------------------------------

int TListBox::ItemIndex() const {
  const QModelIndex current = FSelection->currentIndex();
  return current.isValid() ? current.row() : -1;
}

void TListBox::SetItemIndex(int value) {
  // An index out of range becomes an invalid QModelIndex, which means no caret: with three items,
  // both 3 and -1 make ItemIndex return -1.
  const QModelIndex index = value >= 0 && value < ItemCount() ? FModel->index(value) : QModelIndex();
  if (FMultiSelect) {
    // With multiple selection NoUpdate moves the caret and leaves the selected entries as they
    // are.
    FSelection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    return;
  }
  // A single-selection list selects its caret.
  FSelection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

bool TListBox::Selected(int index) const {
  ItemAt(index);
  return FSelection->isSelected(FModel->index(index));
}

void TListBox::SetSelected(int index, bool value) {
  ItemAt(index);
  FSelection->select(FModel->index(index), value ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

int TListBox::SelCount() const { return static_cast<int>(FSelection->selectedIndexes().size()); }

void TListBox::DeleteSelected() {
  // Runs backwards because a removal shifts the entries after it. With 1 and 2 selected, removing
  // 1 first would move the other to 1 while the loop went on to 2, skipping it.
  for (int i = ItemCount() - 1; i >= 0; --i)
    if (FSelection->isSelected(FModel->index(i))) FModel->Remove(i);
}

// The first match in list order wins, and without a match nothing changes. An empty prefix matches
// the first entry. Click follows only if the call runs between BeginUserAction and EndUserAction.
void TListBox::SelectByPrefix(const std::string& prefix) {
  const QString wanted = ToQString(prefix);
  for (int i = 0; i < ItemCount(); ++i) {
    if (!ToQString(FModel->Items()[static_cast<size_t>(i)]).startsWith(wanted, Qt::CaseInsensitive)) continue;
    const QModelIndex index = FModel->index(i);
    // Selection and caret are set by separate calls, so the entry ends up as the only selected one
    // even if it already was the caret.
    FSelection->select(index, QItemSelectionModel::ClearAndSelect);
    FSelection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    return;
  }
}

void TListBox::BeginUserAction() {
  // Actions may nest. Only the outermost one clears the flag, so a change noted by an outer action
  // is not lost when an inner one begins.
  if (FUserActionDepth++ == 0) FUserChanged = false;
}

void TListBox::EndUserAction() {
  if (--FUserActionDepth > 0 || !FUserChanged) return;
  // Depth and flag are both back at rest before Click runs, so a handler that changes the
  // selection does not raise another Click.
  FUserChanged = false;
  Click();
}

void TListBox::SelectionChanged() {
  // At depth 0 the change comes from code, and is ignored.
  if (FUserActionDepth > 0) FUserChanged = true;
}

// ---- Settings -----------------------------------------------------------------------------

void TListBox::SetMultiSelect(bool value) {
  FMultiSelect = value;
  ApplySelectionMode();
}

void TListBox::SetExtendedSelect(bool value) {
  FExtendedSelect = value;
  ApplySelectionMode();
}

void TListBox::SetItemHeight(int value) {
  // A height below 1 is ignored and the old one stays.
  if (value < 1) return;
  FItemHeight = value;
  // The delegate's sizeHint reads ItemHeight, so the view has to lay out its rows again to pick up
  // the new value.
  if (auto* view = dynamic_cast<QListView*>(Widget())) view->doItemsLayout();
}

void TListBox::SetCtl3D(bool value) {
  FCtl3D = value;
  // An explicit value ends following the parent's setting.
  FParentCtl3D = false;
  ApplyLook();
}

// ---- Widget --------------------------------------------------------------------------------

void TListBox::WndProc(TMessage& message) {
  switch (message.Msg) {
    // Claims arrow keys and characters for the list, so that dialog navigation does not take them;
    // the base class is not asked.
    case WM_GETDLGCODE: message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case CM_FONTCHANGED:
    case WM_DPICHANGED:
    case CM_COLORCHANGED:
    case CM_ENABLEDCHANGED: ApplyLook(); break;
    default: break;
  }
  TWinControl::WndProc(message);
}

QWidget* TListBox::CreateWidget(QWidget* parentWidget) {
  auto* view = new TListBoxView(this, parentWidget);
  view->setItemDelegate(new TListBoxDelegate(this, view));
  view->setModel(FModel.get());
  // setModel gives the view a selection model of its own. Replacing it does not delete it, so it
  // is deleted here. The order matters: a setModel after setSelectionModel would replace
  // FSelection again.
  QItemSelectionModel* own = view->selectionModel();
  view->setSelectionModel(FSelection.get());
  delete own;
  return view;
}

void TListBox::WidgetCreated() {
  TWinControl::WidgetCreated();
  Widget()->setFocusPolicy(Qt::StrongFocus);
  ApplySelectionMode();
  ApplyLook();
}

void TListBox::ApplySelectionMode() {
  auto* view = dynamic_cast<QListView*>(Widget());
  if (!view) return;
  // ExtendedSelect counts only while MultiSelect is on.
  if (!FMultiSelect)
    view->setSelectionMode(QAbstractItemView::SingleSelection);
  else if (FExtendedSelect)
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  else
    view->setSelectionMode(QAbstractItemView::MultiSelection);
}

void TListBox::ApplyLook() {
  auto* view = dynamic_cast<TListBoxView*>(Widget());
  if (!view) return;
  ApplyTextFieldLook(*view, *this);
  // The palette is read after ApplyTextFieldLook, so what that call set is kept and only the two
  // highlight colours change. The delegate paints selected rows with them.
  QPalette palette = view->palette();
  palette.setColor(QPalette::Highlight, QColor::fromRgb(ColorToQRgb(clHighlight)));
  palette.setColor(QPalette::HighlightedText, QColor::fromRgb(ColorToQRgb(clHighlightText)));
  view->setPalette(palette);
  view->SetBorder(ControlBorderSize(FCtl3D));
}
