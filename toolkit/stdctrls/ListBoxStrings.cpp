/*
 * Passes the string list interface on to the list box and stores no text itself, so the index
 * checks and view updates made there hold for Items too.
 */
#include "toolkit/stdctrls/ListBoxStrings.h"

#include "toolkit/stdctrls/ListBox.h"

int TListBoxStrings::Count() const { return FListBox.ItemCount(); }
std::string TListBoxStrings::Get(int index) const { return FListBox.ItemAt(index); }
void TListBoxStrings::Put(int index, const std::string& line) { FListBox.ReplaceItem(index, line); }
void TListBoxStrings::Insert(int index, const std::string& line) { FListBox.InsertItem(index, line); }
void TListBoxStrings::Delete(int index) { FListBox.DeleteItem(index); }
void TListBoxStrings::Clear() { FListBox.ClearItems(); }

int TListBoxStrings::Add(const std::string& line) {
  // The count before the insertion is the new line's index: with 3 items the line goes in at 3.
  const int index = FListBox.ItemCount();
  FListBox.InsertItem(index, line);
  return index;
}
