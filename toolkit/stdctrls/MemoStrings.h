#pragma once
// The lines of a memo. They are kept in memory, so filling a memo line by
// line costs no more than filling a string list; the memo's widget receives
// them when it next paints, and what the user types is read back from it
// when the lines are next used.
#include "base/Strings.h"

class TMemo;

class TMemoStrings : public TStrings {
public:
  explicit TMemoStrings(TMemo& memo) : FMemo(memo) {}

  int Count() const override;
  std::string Get(int index) const override;
  void Put(int index, const std::string& line) override;
  void Insert(int index, const std::string& line) override;
  void Delete(int index) override;
  void Clear() override;
  int Add(const std::string& line) override;

private:
  TMemo& FMemo;
};
