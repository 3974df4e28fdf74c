#pragma once
// A list of text lines kept in memory.
#include <string>
#include <vector>

#include "base/Strings.h"

class TStringList : public TStrings {
public:
  TStringList() = default;
  TStringList(const TStringList& other) : TStrings() { Assign(other); }
  TStringList& operator=(const TStringList& other) {
    Assign(other);
    return *this;
  }

  int Count() const override { return static_cast<int>(FItems.size()); }
  std::string Get(int index) const override;
  void Put(int index, const std::string& line) override;
  void Insert(int index, const std::string& line) override;
  void Delete(int index) override;
  void Clear() override { FItems.clear(); }
  int Add(const std::string& line) override;

private:
  // Raises EStringListError "List index out of bounds (%s)" unless
  // 0 <= index < limit.
  static void CheckIndex(int index, int limit);

  std::vector<std::string> FItems;
};
