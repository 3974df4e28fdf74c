/*
 * Keeps one list of class entries for the whole program and answers from it both how a control's
 * node is made and whether it is listed. Both go through Find, so the same entry settles both.
 */
#include "toolkit/accessibility/AccessibleRegistry.h"

#include <QAccessible>
#include "toolkit/accessibility/AccessibleControl.h"

std::vector<TAccessibleRegistry::TEntry>& TAccessibleRegistry::Entries() {
  static std::vector<TEntry> entries;
  return entries;
}

void TAccessibleRegistry::Add(TEntry entry) {
  for (TEntry& existing : Entries())
    if (existing.Class == entry.Class) {
      existing = std::move(entry);
      return;
    }
  Entries().push_back(std::move(entry));
}

// An entry also fits derived classes, so the search runs from the end: with a base class
// registered before its derived class, the derived entry is met first. The pointer holds only
// until the next Add, which may move the entries.
const TAccessibleRegistry::TEntry* TAccessibleRegistry::Find(const TControl& control) {
  const std::vector<TEntry>& entries = Entries();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    if (it->Fits(control)) return &*it;
  return nullptr;
}

QAccessibleInterface* TAccessibleRegistry::Make(QWidget* node, const TControl& control) {
  if (const TEntry* entry = Find(control)) return entry->Make(node);
  return new TAccessibleControl(node, QAccessible::Client, false);
}

bool TAccessibleRegistry::Exposed(const TControl& control) {
  const TEntry* entry = Find(control);
  return !entry || !entry->Exposed || entry->Exposed(control);
}
