/*
 * The default property table is empty and has no parent, so every lookup in it fails.
 */
#include "toolkit/Object.h"

#include "toolkit/PropertyTable.h"

const TPropertyTable& TPersistent::PropertyTable() const {
  static const TPropertyTable table;
  return table;
}
