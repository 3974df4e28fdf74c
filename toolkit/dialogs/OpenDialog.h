#pragma once
// The open dialog: a non-visual component that shows Qt's own (non-native)
// file dialog, modal, with the filters of its Filter text, and keeps what the
// user chose. Execute returns true when the user confirmed a choice; Files
// then holds the full path of every chosen file in the dialog's order and
// FileName the first of them.
//
// Options and their effect here:
//   ofAllowMultiSelect     several files at once
//   ofFileMustExist        only existing files can be chosen (also implied
//                          by ofAllowMultiSelect, Qt's only multi-file mode)
//   ofEnableSizing         the dialog can be resized; without it it keeps
//                          the size it opens with
//   ofForceShowHidden      hidden files are listed
//   ofNoDereferenceLinks   symbolic links are returned as they are
//   ofHideReadOnly and the rest are accepted: Qt's dialog has no read-only
//   box and no other counterpart for them.
#include <string>

#include "base/StringList.h"
#include "toolkit/Component.h"
#include "toolkit/Set.h"

class QFileDialog;

enum TOpenOption {
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofNoChangeDir,
  ofShowHelp,
  ofNoValidate,
  ofAllowMultiSelect,
  ofExtensionDifferent,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
  ofShareAware,
  ofNoReadOnlyReturn,
  ofNoTestFileCreate,
  ofNoNetworkButton,
  ofNoLongNames,
  ofOldStyleDialog,
  ofNoDereferenceLinks,
  ofEnableIncludeNotify,
  ofEnableSizing,
  ofDontAddToRecent,
  ofForceShowHidden,
};
using TOpenOptions = TSet<TOpenOption>;

class TOpenDialog : public TComponent {
  VELUMBRA_PUBLISHED_CLASS(TOpenDialog)

public:
  explicit TOpenDialog(TComponent* AOwner);

  // Shows the dialog modal to the owner's window and waits until it closes.
  virtual bool Execute();

  const std::string& Filter() const { return FFilter; }
  void SetFilter(const std::string& value) { FFilter = value; }
  // 1-based index of the filter shown first; after a confirmed choice, the
  // filter that was selected.
  int FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(int value) { FFilterIndex = value; }
  TOpenOptions Options() const { return FOptions; }
  void SetOptions(TOpenOptions value) { FOptions = value; }
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& value) { FTitle = value; }
  // The folder the dialog opens in; when empty, the folder of the last
  // chosen file, else the current directory.
  const std::string& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const std::string& value) { FInitialDir = value; }
  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& value) { FFileName = value; }
  const TStrings& Files() const { return FFiles; }

protected:
  // A subclass adds its own parts to the dialog before it is shown.
  virtual void CustomizeDialog(QFileDialog& dialog);

private:
  void ConfigureDialog(QFileDialog& dialog) const;
  void ApplyFilters(QFileDialog& dialog) const;
  void ApplyStartFolder(QFileDialog& dialog) const;
  void KeepSizeUnlessSizing(QFileDialog& dialog) const;
  void TakeChoice(const QFileDialog& dialog);

  std::string FFilter;
  int FFilterIndex = 1;
  TOpenOptions FOptions{ofHideReadOnly, ofEnableSizing};
  std::string FTitle;
  std::string FInitialDir;
  std::string FFileName;
  TStringList FFiles;
};
