/*
 * Keeps the lines in a vector and checks each index before using it, so a bad one raises instead
 * of reaching outside the list.
 */
#include "base/StringList.h"

#include "base/Exceptions.h"
#include "base/MessageTexts.h"

void TStringList::CheckIndex(int index, int limit) {
  if (index < 0 || index >= limit)
    throw EStringListError(Format(MessageTexts::SListIndexError, {std::to_string(index)}));
}

std::string TStringList::Get(int index) const {
  CheckIndex(index, Count());
  return FItems[static_cast<std::size_t>(index)];
}

void TStringList::Put(int index, const std::string& line) {
  CheckIndex(index, Count());
  FItems[static_cast<std::size_t>(index)] = line;
}

void TStringList::Insert(int index, const std::string& line) {
  // The place after the last line is allowed too: with 3 lines, index 3 appends and 4 raises.
  CheckIndex(index, Count() + 1);
  FItems.insert(FItems.begin() + index, line);
}

void TStringList::Delete(int index) {
  CheckIndex(index, Count());
  FItems.erase(FItems.begin() + index);
}

int TStringList::Add(const std::string& line) {
  FItems.push_back(line);
  return Count() - 1;
}
