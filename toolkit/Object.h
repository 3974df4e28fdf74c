#pragma once
// The root of the component classes: every event handler receives its sender
// as a TObject.
#include <string>
#include "toolkit/graphics/ClassName.h"

class TPropertyTable;

class TObject {
public:
  virtual ~TObject() = default;
  virtual std::string ClassName() const { return "TObject"; }
};

// An object whose published properties can be set by name from a stored
// layout, through the property table of its class.
class TPersistent : public TObject {
  VELUMBRA_CLASS_NAME(TPersistent)

public:
  virtual const TPropertyTable& PropertyTable() const;
};

// The identity of a class with published properties of its own, the first
// line of the class: its name (VELUMBRA_CLASS_NAME) and its property table,
// which the class defines in its source file, chained to its base class's
// table (PropertyTable.h). A class that publishes nothing beyond its base
// declares its name only.
#define VELUMBRA_PUBLISHED_CLASS(Class)           \
  VELUMBRA_CLASS_NAME(Class)                      \
  static const TPropertyTable& ClassProperties(); \
  const TPropertyTable& PropertyTable() const override { return ClassProperties(); }
