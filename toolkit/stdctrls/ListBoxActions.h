#pragma once
// What a list box's view tells the list box: a user's action runs between
// BeginUserAction and EndUserAction (OnClick follows when it changed the
// selection or the caret), and typed letters pick an entry by its start.
#include <string>

class TListBoxActions {
public:
  virtual void BeginUserAction() = 0;
  virtual void EndUserAction() = 0;
  // Type-ahead: the first entry beginning with the text, any case, becomes
  // the only selected entry and the caret.
  virtual void SelectByPrefix(const std::string& prefix) = 0;

protected:
  ~TListBoxActions() = default;
};
