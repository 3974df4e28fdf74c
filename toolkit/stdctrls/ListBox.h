#pragma once
// A list box on a QListView: one line of text per item, in the order given,
// rows ItemHeight pixels high, with the sunken border (Ctl3D) or a flat
// one-pixel line.
//
// Besides its selection the list has one focus entry, the caret: ItemIndex.
// Setting ItemIndex moves the caret only: the selection stays and OnClick is
// not raised. OnClick is raised once for every mouse or keyboard action of
// the user that changes the selection or the caret (a Ctrl+click on a
// selected entry deselects it and makes it the caret, and clicks), and when
// typing picks an entry: the typed letters (any case) select the first
// entry beginning with them, alone. Changes made through Items, Selected or
// DeleteSelected raise nothing.
#include <memory>
#include <string>
#include <vector>
#include "toolkit/WinControl.h"
#include "toolkit/stdctrls/ListBoxActions.h"
#include "toolkit/stdctrls/ListBoxStrings.h"

class QItemSelectionModel;
class TListBoxModel;

class TListBox : public TWinControl, public TListBoxActions {
  VELUMBRA_PUBLISHED_CLASS(TListBox)

public:
  explicit TListBox(TComponent* AOwner);
  ~TListBox() override;

  TStrings& Items() { return *FItems; }
  void SetItems(const std::vector<std::string>& items);
  int ItemIndex() const;
  void SetItemIndex(int value);
  bool Selected(int index) const;
  void SetSelected(int index, bool value);
  int SelCount() const;
  // Removes every selected entry, from the last to the first.
  void DeleteSelected();
  void Clear() { FItems->Clear(); }

  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool value);
  bool ExtendedSelect() const { return FExtendedSelect; }
  void SetExtendedSelect(bool value);
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int value);
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool value);
  bool ParentCtl3D() const { return FParentCtl3D; }
  void SetParentCtl3D(bool value) { FParentCtl3D = value; }

  // For TListBoxStrings.
  int ItemCount() const;
  std::string ItemAt(int index) const;
  void ReplaceItem(int index, const std::string& text);
  void InsertItem(int index, const std::string& text);
  void DeleteItem(int index);
  void ClearItems();

  // What the view tells the list box (TListBoxActions).
  void BeginUserAction() override;
  void EndUserAction() override;
  void SelectByPrefix(const std::string& prefix) override;

protected:
  void WndProc(TMessage& message) override;
  QWidget* CreateWidget(QWidget* parentWidget) override;
  void WidgetCreated() override;

private:
  void ApplyLook();
  void ApplySelectionMode();
  void SelectionChanged();

  std::unique_ptr<TListBoxStrings> FItems;
  std::unique_ptr<TListBoxModel> FModel;
  std::unique_ptr<QItemSelectionModel> FSelection;
  bool FMultiSelect = false;
  bool FExtendedSelect = true;
  int FItemHeight = 16;
  bool FCtl3D = true;
  bool FParentCtl3D = true;
  int FUserActionDepth = 0;
  bool FUserChanged = false;
};
