#pragma once
// The root of the component classes: every event handler receives its sender
// as a TObject.
#include <string>

class TPropertyTable;

class TObject {
public:
  virtual ~TObject() = default;
  virtual std::string ClassName() const { return "TObject"; }
};

// An object whose published properties can be set by name from a stored
// layout, through the property table of its class.
class TPersistent : public TObject {
public:
  std::string ClassName() const override { return "TPersistent"; }
  virtual const TPropertyTable& PropertyTable() const;
};
