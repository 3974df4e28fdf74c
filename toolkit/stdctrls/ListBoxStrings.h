#pragma once
// The items of a list box. Adding, inserting, changing and deleting items
// never raises the list box's OnClick.
#include "base/Strings.h"

class TListBox;

class TListBoxStrings : public TStrings {
public:
  explicit TListBoxStrings(TListBox& listBox) : FListBox(listBox) {}

  int Count() const override;
  std::string Get(int index) const override;
  void Put(int index, const std::string& line) override;
  void Insert(int index, const std::string& line) override;
  void Delete(int index) override;
  void Clear() override;
  int Add(const std::string& line) override;

private:
  TListBox& FListBox;
};
