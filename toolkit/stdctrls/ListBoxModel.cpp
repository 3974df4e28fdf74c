/*
 * Holds the texts in a vector and announces changes to Qt, which keeps the view and the selection
 * in step. The changing methods do not check their row; the list box does so before calling them.
 */
#include "toolkit/stdctrls/ListBoxModel.h"

#include "toolkit/TextUtils.h"

int TListBoxModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is an item, and items of a flat list have no rows beneath them.
  return parent.isValid() ? 0 : static_cast<int>(FItems.size());
}

QVariant TListBoxModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  return ToQString(FItems[static_cast<size_t>(index.row())]);
}

void TListBoxModel::Replace(int row, const std::string& text) {
  FItems[static_cast<size_t>(row)] = text;
  emit dataChanged(index(row), index(row));
}

void TListBoxModel::Insert(int row, const std::string& text) {
  // The begin and end calls must enclose the change, because Qt uses them to shift the indexes
  // that selection and caret hold.
  beginInsertRows(QModelIndex(), row, row);
  FItems.insert(FItems.begin() + row, text);
  endInsertRows();
}

void TListBoxModel::Remove(int row) {
  beginRemoveRows(QModelIndex(), row, row);
  FItems.erase(FItems.begin() + row);
  endRemoveRows();
}

void TListBoxModel::Reset(std::vector<std::string> items) {
  beginResetModel();
  FItems = std::move(items);
  endResetModel();
}
