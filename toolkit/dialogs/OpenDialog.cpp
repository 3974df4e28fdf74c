/*
 * Shows a file dialog built from the component's stored properties and writes the user's answer
 * back into them. Execute makes a new QFileDialog for each run, configures it, lets
 * CustomizeDialog add to it, settles its size and then blocks in exec. Only an accepted dialog
 * reaches TakeChoice, so a cancelled one leaves the stored file names and filter index as they
 * were. The next run reads those same fields, so a confirmed choice also decides where and with
 * which filter the dialog opens next.
 */
#include "toolkit/dialogs/OpenDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "toolkit/PropertyTable.h"
#include "toolkit/TextUtils.h"
#include "toolkit/dialogs/DialogFilter.h"
#include "toolkit/dialogs/DialogSupport.h"

namespace {

QFileDialog::FileMode FileModeFor(TOpenOptions options) {
  // Multi-selection is tested first because a QFileDialog has one file mode: with both options
  // set, the other order would limit the user to a single file.
  if (options.Contains(ofAllowMultiSelect)) return QFileDialog::ExistingFiles;
  if (options.Contains(ofFileMustExist)) return QFileDialog::ExistingFile;
  return QFileDialog::AnyFile;
}

const TIdentTable& OpenOptionIdents() {
  // Maps the option names to their enum values for the Options property below; a new option needs
  // an entry here to be known by name.
  static const TIdentTable idents = {
      {"ofReadOnly", ofReadOnly},
      {"ofOverwritePrompt", ofOverwritePrompt},
      {"ofHideReadOnly", ofHideReadOnly},
      {"ofNoChangeDir", ofNoChangeDir},
      {"ofShowHelp", ofShowHelp},
      {"ofNoValidate", ofNoValidate},
      {"ofAllowMultiSelect", ofAllowMultiSelect},
      {"ofExtensionDifferent", ofExtensionDifferent},
      {"ofPathMustExist", ofPathMustExist},
      {"ofFileMustExist", ofFileMustExist},
      {"ofCreatePrompt", ofCreatePrompt},
      {"ofShareAware", ofShareAware},
      {"ofNoReadOnlyReturn", ofNoReadOnlyReturn},
      {"ofNoTestFileCreate", ofNoTestFileCreate},
      {"ofNoNetworkButton", ofNoNetworkButton},
      {"ofNoLongNames", ofNoLongNames},
      {"ofOldStyleDialog", ofOldStyleDialog},
      {"ofNoDereferenceLinks", ofNoDereferenceLinks},
      {"ofEnableIncludeNotify", ofEnableIncludeNotify},
      {"ofEnableSizing", ofEnableSizing},
      {"ofDontAddToRecent", ofDontAddToRecent},
      {"ofForceShowHidden", ofForceShowHidden},
  };
  return idents;
}

}  // namespace

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

const TPropertyTable& TOpenDialog::ClassProperties() {
  static const TPropertyTable table = TPropertyTable(&TComponent::ClassProperties())
                                          .String("Filter", &TOpenDialog::SetFilter)
                                          .Integer("FilterIndex", &TOpenDialog::SetFilterIndex)
                                          .Set("Options", &TOpenDialog::SetOptions, OpenOptionIdents())
                                          .String("Title", &TOpenDialog::SetTitle)
                                          .String("InitialDir", &TOpenDialog::SetInitialDir)
                                          .String("FileName", &TOpenDialog::SetFileName);
  return table;
}

bool TOpenDialog::Execute() {
  KeepNoSettings();
  QFileDialog dialog(OwnerWindow(this));
  ConfigureDialog(dialog);
  CustomizeDialog(dialog);
  // This must follow CustomizeDialog: the picture dialog widens the window for its preview pane,
  // and a size fixed earlier would stand in the way.
  KeepSizeUnlessSizing(dialog);
  if (dialog.exec() != QDialog::Accepted) return false;
  TakeChoice(dialog);
  return true;
}

void TOpenDialog::CustomizeDialog(QFileDialog& /*dialog*/) {}

void TOpenDialog::ConfigureDialog(QFileDialog& dialog) const {
  // The picture dialog searches this dialog for its splitter and layout, which exist only when Qt
  // builds the dialog from its own widgets.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setOption(QFileDialog::DontResolveSymlinks, FOptions.Contains(ofNoDereferenceLinks));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(FileModeFor(FOptions));
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setSizeGripEnabled(FOptions.Contains(ofEnableSizing));
  // The flag is added to the current filter; setting QDir::Hidden alone would drop the flags that
  // list files and folders.
  if (FOptions.Contains(ofForceShowHidden)) dialog.setFilter(dialog.filter() | QDir::Hidden);
  if (!FTitle.empty()) dialog.setWindowTitle(ToQString(FTitle));
  ApplyFilters(dialog);
  ApplyStartFolder(dialog);
}

void TOpenDialog::KeepSizeUnlessSizing(QFileDialog& dialog) const {
  if (FOptions.Contains(ofEnableSizing)) return;
  // adjustSize first fits the window to its contents, including what CustomizeDialog added, and
  // that result is then frozen as both minimum and maximum.
  dialog.adjustSize();
  dialog.setFixedSize(dialog.size());
}

void TOpenDialog::ApplyFilters(QFileDialog& dialog) const {
  QStringList nameFilters;
  for (const TDialogFilter& filter : ParseDialogFilter(FFilter)) nameFilters << ToQString(QtNameFilter(filter));
  if (nameFilters.isEmpty()) return;
  dialog.setNameFilters(nameFilters);
  // The stored index counts from 1 and the Qt list from 0. With three filters, 2 selects
  // nameFilters[1], while 0 or 7 falls back to the first one; the stored value itself is not
  // corrected here.
  const int index = FFilterIndex >= 1 && FFilterIndex <= nameFilters.size() ? FFilterIndex : 1;
  dialog.selectNameFilter(nameFilters[index - 1]);
}

void TOpenDialog::ApplyStartFolder(QFileDialog& dialog) const {
  if (!FInitialDir.empty()) {
    dialog.setDirectory(ToQPath(FInitialDir));
  } else if (!FFileName.empty()) {
    // absolutePath drops the last part of the name, so "/data/a.bmp" opens "/data"; a relative
    // name is resolved against the current directory.
    dialog.setDirectory(QFileInfo(ToQPath(FFileName)).absolutePath());
  } else {
    dialog.setDirectory(QDir::currentPath());
  }
}

void TOpenDialog::TakeChoice(const QFileDialog& dialog) {
  FFiles.Clear();
  for (const QString& file : dialog.selectedFiles())
    FFiles.Add(FromQPath(QDir::cleanPath(QFileInfo(file).absoluteFilePath())));
  FFileName = FFiles.Count() > 0 ? FFiles[0] : std::string();
  // indexOf gives -1 when the selected filter is not in the list, and the old index then stays.
  // Position 0 is stored as 1.
  const int filterIndex = static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
  if (filterIndex >= 0) FFilterIndex = filterIndex + 1;
}
