#pragma once
// One page of a notebook: a container that fills the notebook while it is
// the current page and is hidden otherwise.
#include "WinControl.h"

class TPage : public TWinControl {
public:
  explicit TPage(TComponent* AOwner);

  std::string ClassName() const override { return "TPage"; }
  static const TPropertyTable& ClassProperties();
  const TPropertyTable& PropertyTable() const override { return ClassProperties(); }
};
