#include "ListBox.h"

#include <QAbstractItemDelegate>
#include <QAbstractListModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include "Application.h"
#include "Edges.h"
#include "Exceptions.h"
#include "MessageTexts.h"
#include "PropertyTable.h"
#include "TextFieldLook.h"
#include "TextUtils.h"

// The items: the texts as given, shown through Qt's list view.
class TListBoxModel : public QAbstractListModel {
public:
  int rowCount(const QModelIndex& parent = QModelIndex()) const override {
    return parent.isValid() ? 0 : static_cast<int>(FItems.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    return ToQString(FItems[static_cast<size_t>(index.row())]);
  }

  const std::vector<std::string>& Items() const { return FItems; }
  void Replace(int row, const std::string& text) {
    FItems[static_cast<size_t>(row)] = text;
    emit dataChanged(index(row), index(row));
  }
  void Insert(int row, const std::string& text) {
    beginInsertRows(QModelIndex(), row, row);
    FItems.insert(FItems.begin() + row, text);
    endInsertRows();
  }
  void Remove(int row) {
    beginRemoveRows(QModelIndex(), row, row);
    FItems.erase(FItems.begin() + row);
    endRemoveRows();
  }
  void Reset(std::vector<std::string> items) {
    beginResetModel();
    FItems = std::move(items);
    endResetModel();
  }

private:
  std::vector<std::string> FItems;
};

namespace {

// Rows of the list box's item height: the face, the text two pixels in, and
// the dotted focus mark around the caret while the list has the focus.
class TListBoxDelegate : public QAbstractItemDelegate {
public:
  explicit TListBoxDelegate(TListBox* listBox, QObject* parent) : QAbstractItemDelegate(parent), FListBox(listBox) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    const QColor face = selected ? palette.color(QPalette::Highlight) : palette.color(QPalette::Base);
    const QColor text = selected ? palette.color(QPalette::HighlightedText) : palette.color(QPalette::Text);
    painter->fillRect(option.rect, face);
    painter->setFont(option.font);
    painter->setPen(text);
    const QFontMetrics metrics(option.font);
    const int baseline = option.rect.top() + (option.rect.height() - metrics.height()) / 2 + metrics.ascent();
    painter->drawText(QPoint(option.rect.left() + 2, baseline), index.data(Qt::DisplayRole).toString());
    if (option.state & QStyle::State_HasFocus) PaintFocusMark(*painter, option.rect, face);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return QSize(option.rect.width(), FListBox->ItemHeight());
  }

private:
  // Every other pixel of the outline, in the inverse of the face colour.
  static void PaintFocusMark(QPainter& painter, const QRect& r, const QColor& face) {
    const QColor mark(255 - face.red(), 255 - face.green(), 255 - face.blue());
    painter.setPen(mark);
    for (int x = r.left(); x <= r.right(); x += 2) {
      painter.drawPoint(x, r.top());
      painter.drawPoint(x, r.bottom());
    }
    for (int y = r.top(); y <= r.bottom(); y += 2) {
      painter.drawPoint(r.left(), y);
      painter.drawPoint(r.right(), y);
    }
  }

  TListBox* FListBox;
};

// The view: every mouse and key action of the user is framed for the list
// box, which raises OnClick afterwards when the action changed something.
class TListBoxView : public QListView {
public:
  TListBoxView(TListBox* listBox, QWidget* parent) : QListView(parent), FListBox(listBox) {
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setFrameStyle(QFrame::NoFrame);
    setItemDelegate(new TListBoxDelegate(listBox, this));
  }
  void Detach() { FListBox = nullptr; }
  void SetBorder(int size) {
    FBorder = size;
    setViewportMargins(size, size, size, size);
  }

protected:
  void mousePressEvent(QMouseEvent* event) override { Framed([&] { QListView::mousePressEvent(event); }); }
  void mouseMoveEvent(QMouseEvent* event) override { Framed([&] { QListView::mouseMoveEvent(event); }); }
  void mouseReleaseEvent(QMouseEvent* event) override { Framed([&] { QListView::mouseReleaseEvent(event); }); }
  void mouseDoubleClickEvent(QMouseEvent* event) override { Framed([&] { QListView::mouseDoubleClickEvent(event); }); }
  void keyPressEvent(QKeyEvent* event) override { Framed([&] { QListView::keyPressEvent(event); }); }

  // The letters typed within the keyboard interval add up to one prefix.
  void keyboardSearch(const QString& search) override {
    if (!FListBox || search.isEmpty()) return;
    if (!FTyping.isValid() || FTyping.elapsed() > QApplication::keyboardInputInterval()) FTyped.clear();
    FTyping.restart();
    FTyped += search;
    FListBox->SelectByPrefix(FromQString(FTyped));
  }

  bool event(QEvent* event) override {
    const bool result = QListView::event(event);
    if (event->type() == QEvent::Paint && FBorder > 0) {
      QPainter painter(this);
      DrawControlBorder(painter, width(), height(), FBorder > 1);
    }
    return result;
  }

private:
  template <class F>
  void Framed(F action) {
    if (!FListBox) return action();
    TListBox* listBox = FListBox;
    listBox->BeginUserAction();
    action();
    Application->Call([listBox] { listBox->EndUserAction(); });
  }

  TListBox* FListBox;
  int FBorder = 0;
  QString FTyped;
  QElapsedTimer FTyping;
};

}  // namespace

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
  QObject::connect(FSelection.get(), &QItemSelectionModel::currentChanged, [this] { SelectionChanged(); });
}

TListBox::~TListBox() {
  if (auto* view = dynamic_cast<TListBoxView*>(Widget())) {
    view->Detach();
    view->setModel(nullptr);
  }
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
  ItemAt(index);
  FModel->Replace(index, text);
}

void TListBox::InsertItem(int index, const std::string& text) {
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
  const QModelIndex index = value >= 0 && value < ItemCount() ? FModel->index(value) : QModelIndex();
  if (FMultiSelect) {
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
  for (int i = ItemCount() - 1; i >= 0; --i)
    if (FSelection->isSelected(FModel->index(i))) FModel->Remove(i);
}

void TListBox::SelectByPrefix(const std::string& prefix) {
  const QString wanted = ToQString(prefix);
  for (int i = 0; i < ItemCount(); ++i) {
    if (!ToQString(FModel->Items()[static_cast<size_t>(i)]).startsWith(wanted, Qt::CaseInsensitive)) continue;
    const QModelIndex index = FModel->index(i);
    FSelection->select(index, QItemSelectionModel::ClearAndSelect);
    FSelection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    return;
  }
}

void TListBox::BeginUserAction() {
  if (FUserActionDepth++ == 0) FUserChanged = false;
}

void TListBox::EndUserAction() {
  if (--FUserActionDepth > 0 || !FUserChanged) return;
  FUserChanged = false;
  Click();
}

void TListBox::SelectionChanged() {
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
  if (value < 1) return;
  FItemHeight = value;
  if (auto* view = dynamic_cast<QListView*>(Widget())) view->doItemsLayout();
}

void TListBox::SetCtl3D(bool value) {
  FCtl3D = value;
  FParentCtl3D = false;
  ApplyLook();
}

// ---- Widget --------------------------------------------------------------------------------

void TListBox::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_GETDLGCODE: message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case CM_FONTCHANGED:
    case CM_COLORCHANGED:
    case CM_ENABLEDCHANGED: ApplyLook(); break;
    default: break;
  }
  TWinControl::WndProc(message);
}

QWidget* TListBox::CreateWidget(QWidget* parentWidget) {
  auto* view = new TListBoxView(this, parentWidget);
  view->setModel(FModel.get());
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
  if (!FMultiSelect) view->setSelectionMode(QAbstractItemView::SingleSelection);
  else if (FExtendedSelect) view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  else view->setSelectionMode(QAbstractItemView::MultiSelection);
}

void TListBox::ApplyLook() {
  auto* view = dynamic_cast<TListBoxView*>(Widget());
  if (!view) return;
  ApplyTextFieldLook(*view, *this);
  QPalette palette = view->palette();
  palette.setColor(QPalette::Highlight, QColor::fromRgb(ColorToQRgb(clHighlight)));
  palette.setColor(QPalette::HighlightedText, QColor::fromRgb(ColorToQRgb(clHighlightText)));
  view->setPalette(palette);
  view->SetBorder(ControlBorderSize(FCtl3D));
}
