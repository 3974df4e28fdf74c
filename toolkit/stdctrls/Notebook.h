#pragma once
// A notebook: a stack of pages (TPage children, in the order they were
// added) of which exactly one, PageIndex, shows and fills the notebook. It
// draws no tabs, border or captions and takes no focus of its own.
//
// Turning to another page: an index equal to the current one or outside the
// pages is ignored. If the focus lies on a control inside the notebook, the
// notebook holds it while the pages change; the new page is brought to the
// front, shown and made to fill the notebook, and then the old page is
// hidden. If the notebook held the focus, it goes to the first control of
// the new page in tab order that can take it.
#include <vector>
#include "toolkit/stdctrls/Page.h"

class TNotebook : public TWinControl {
  VELUMBRA_PUBLISHED_CLASS(TNotebook)

public:
  explicit TNotebook(TComponent* AOwner);

  int PageCount() const { return static_cast<int>(PageList().size()); }
  TPage* Pages(int index) const { return PageList().at(static_cast<size_t>(index)); }
  int PageIndex() const { return FPageIndex; }
  void SetPageIndex(int value);
  TPage* ActivePage() const;

protected:
  void Loaded() override;

private:
  std::vector<TPage*> PageList() const;
  void FillWith(TPage* page);
  void FocusFirstControlOf(TPage* page);

  int FPageIndex = 0;
};
