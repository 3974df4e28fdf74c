#include "Object.h"

#include "PropertyTable.h"

const TPropertyTable& TPersistent::PropertyTable() const {
  static const TPropertyTable table;
  return table;
}
