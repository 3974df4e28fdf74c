#pragma once
// The items of a list box: the texts as given, shown through Qt's list view.
#include <QAbstractListModel>
#include <string>
#include <vector>

class TListBoxModel : public QAbstractListModel {
public:
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  const std::vector<std::string>& Items() const { return FItems; }
  void Replace(int row, const std::string& text);
  void Insert(int row, const std::string& text);
  void Remove(int row);
  void Reset(std::vector<std::string> items);

private:
  std::vector<std::string> FItems;
};
