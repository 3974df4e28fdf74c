/*
 * Keeps an index over the TPage children and turns it into visibility. The page list is gathered
 * from the child controls at each use, so the index counts pages alone and skips other children.
 * While the layout loads, the index is only stored; Loaded then sizes the pages and shows the
 * current one, and later calls of SetPageIndex switch pages at once.
 */
#include "toolkit/stdctrls/Notebook.h"

#include <QWidget>
#include "toolkit/Form.h"
#include "toolkit/PropertyTable.h"

TNotebook::TNotebook(TComponent* AOwner) : TWinControl(AOwner) {
  SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csDoubleClicks});
  SetBounds(0, 0, 150, 150);
}

const TPropertyTable& TNotebook::ClassProperties() {
  static const TPropertyTable table =
      TPropertyTable(&TWinControl::ClassProperties()).Integer("PageIndex", &TNotebook::SetPageIndex);
  return table;
}

std::vector<TPage*> TNotebook::PageList() const {
  std::vector<TPage*> pages;
  for (int i = 0; i < ControlCount(); ++i)
    if (auto* page = dynamic_cast<TPage*>(Controls(i))) pages.push_back(page);
  return pages;
}

TPage* TNotebook::ActivePage() const {
  const std::vector<TPage*> pages = PageList();
  return FPageIndex >= 0 && FPageIndex < static_cast<int>(pages.size()) ? pages[static_cast<size_t>(FPageIndex)]
                                                                        : nullptr;
}

// Once the layout is read, the current page shows and the others hide.
void TNotebook::Loaded() {
  TWinControl::Loaded();
  const std::vector<TPage*> pages = PageList();
  if (FPageIndex >= static_cast<int>(pages.size())) FPageIndex = 0;
  for (size_t i = 0; i < pages.size(); ++i) {
    FillWith(pages[i]);
    pages[i]->SetVisible(static_cast<int>(i) == FPageIndex);
  }
}

void TNotebook::SetPageIndex(int value) {
  // The pages may not exist yet while the layout is read, so the value is stored unchecked; Loaded
  // turns one past the last page into 0.
  if (ComponentState().Contains(csLoading)) {
    FPageIndex = value;
    return;
  }
  const std::vector<TPage*> pages = PageList();
  if (value == FPageIndex || value < 0 || value >= static_cast<int>(pages.size())) return;
  TForm* form = GetParentForm(this);
  // The notebook as focus holder also tells the last step that the new page should receive the
  // focus.
  if (form && form->FocusedControl() && ContainsControl(form->FocusedControl())) form->SetFocusedControl(this);
  // Looked up before FPageIndex changes, since ActivePage goes by that index.
  TPage* oldPage = ActivePage();
  TPage* newPage = pages[static_cast<size_t>(value)];
  FPageIndex = value;
  FillWith(newPage);
  if (newPage->Widget()) newPage->Widget()->raise();
  newPage->SetVisible(true);
  if (oldPage) oldPage->SetVisible(false);
  if (form && form->FocusedControl() == this) FocusFirstControlOf(newPage);
}

void TNotebook::FillWith(TPage* page) { page->SetBounds(0, 0, ClientWidth(), ClientHeight()); }

// When no control on the page qualifies, the focus stays where it is.
void TNotebook::FocusFirstControlOf(TPage* page) {
  std::vector<TWinControl*> order;
  page->GetTabOrderList(order);
  for (TWinControl* control : order) {
    if (control->CanFocus() && control->TabStop()) {
      control->SetFocus();
      return;
    }
  }
}
