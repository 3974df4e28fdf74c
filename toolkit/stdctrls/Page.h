#pragma once
// One page of a notebook: a container that fills the notebook while it is
// the current page and is hidden otherwise.
#include "toolkit/WinControl.h"

class TPage : public TWinControl {
  VELUMBRA_PUBLISHED_CLASS(TPage)

public:
  explicit TPage(TComponent* AOwner);
};
