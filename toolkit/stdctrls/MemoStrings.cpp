/*
 * Carries the list operations over to the line vector the memo holds. Reads go through LineStore
 * and changes through EditLines, both of which give the lines with the user's typing taken in;
 * each change ends with LinesChanged, without which the memo would not learn that its lines moved
 * on. An index is checked before it is used, so a bad one raises EStringListError and leaves the
 * lines as they were.
 */
#include "toolkit/stdctrls/MemoStrings.h"

#include "base/Exceptions.h"
#include "base/MessageTexts.h"
#include "toolkit/stdctrls/Memo.h"

namespace {

void CheckIndex(int index, int limit) {
  if (index < 0 || index >= limit)
    throw EStringListError(Format(MessageTexts::SListIndexError, {std::to_string(index)}));
}

}  // namespace

int TMemoStrings::Count() const { return static_cast<int>(FMemo.LineStore().size()); }

std::string TMemoStrings::Get(int index) const {
  const std::vector<std::string>& lines = FMemo.LineStore();
  CheckIndex(index, static_cast<int>(lines.size()));
  return lines[static_cast<size_t>(index)];
}

void TMemoStrings::Put(int index, const std::string& line) {
  std::vector<std::string>& lines = FMemo.EditLines();
  CheckIndex(index, static_cast<int>(lines.size()));
  lines[static_cast<size_t>(index)] = line;
  FMemo.LinesChanged();
}

void TMemoStrings::Insert(int index, const std::string& line) {
  std::vector<std::string>& lines = FMemo.EditLines();
  // The limit is one past the count because inserting at the end is allowed: with 3 lines, index 3
  // appends and index 4 raises.
  CheckIndex(index, static_cast<int>(lines.size()) + 1);
  lines.insert(lines.begin() + index, line);
  FMemo.LinesChanged();
}

void TMemoStrings::Delete(int index) {
  std::vector<std::string>& lines = FMemo.EditLines();
  CheckIndex(index, static_cast<int>(lines.size()));
  lines.erase(lines.begin() + index);
  FMemo.LinesChanged();
}

void TMemoStrings::Clear() {
  FMemo.EditLines().clear();
  FMemo.LinesChanged();
}

int TMemoStrings::Add(const std::string& line) {
  std::vector<std::string>& lines = FMemo.EditLines();
  lines.push_back(line);
  FMemo.LinesChanged();
  return static_cast<int>(lines.size()) - 1;
}
