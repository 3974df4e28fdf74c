/*
 * Runs Qt's directory dialog for one call of Execute and stores the confirmed folder. Execute
 * redirects the settings, builds the dialog, configures and places it, runs it, and passes an
 * accepted result to TakeChoice. FDirectory links one run to the next: TakeChoice writes it and
 * ApplyStartFolder reads it to choose the opening folder. The remaining properties are only read
 * while the dialog is set up.
 */
#include "toolkit/dialogs/JvBrowseFolder.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QList>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>

#include "toolkit/PropertyTable.h"
#include "toolkit/TextUtils.h"
#include "toolkit/dialogs/DialogSupport.h"

namespace {

// The names that can be given for Position in text form; the tables below do the same for
// RootDirectory and Options.
const TIdentTable& PositionIdents() {
  static const TIdentTable idents = {
      {"fpDefault", fpDefault}, {"fpScreenCenter", fpScreenCenter}, {"fpFormCenter", fpFormCenter}};
  return idents;
}

const TIdentTable& RootDirectoryIdents() {
  static const TIdentTable idents = {{"fdRootFolder", fdRootFolder},
                                     {"fdHome", fdHome},
                                     {"fdDesktop", fdDesktop},
                                     {"fdDocuments", fdDocuments},
                                     {"fdPictures", fdPictures}};
  return idents;
}

const TIdentTable& OptionIdents() {
  static const TIdentTable idents = {
      {"odBrowseForComputer", odBrowseForComputer},
      {"odOnlyDirectory", odOnlyDirectory},
      {"odOnlyPrinters", odOnlyPrinters},
      {"odNoBelowDomain", odNoBelowDomain},
      {"odSystemAncestorsOnly", odSystemAncestorsOnly},
      {"odEditBox", odEditBox},
      {"odStatusAvailable", odStatusAvailable},
      {"odNewDialogStyle", odNewDialogStyle},
      {"odNoNewButtonFolder", odNoNewButtonFolder},
      {"odIncludeFiles", odIncludeFiles},
      {"odIncludeUrls", odIncludeUrls},
      {"odShareable", odShareable},
      {"odValidate", odValidate},
  };
  return idents;
}

QString StandardFolder(QStandardPaths::StandardLocation location) { return QStandardPaths::writableLocation(location); }

// The usual places: the root, the user's own folders that exist, and the
// removable and mounted volumes.
QList<QUrl> UsualPlaces() {
  QStringList folders = {QDir::rootPath(), QDir::homePath()};
  for (auto location : {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation,
                        QStandardPaths::PicturesLocation, QStandardPaths::DownloadLocation})
    folders << StandardFolder(location);
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    const QString root = volume.rootPath();
    // The closing slash in each prefix matters: "/mnt/data" is taken, while "/mnt" itself and
    // "/mnt2" are not.
    if (root.startsWith(QLatin1String("/media/")) || root.startsWith(QLatin1String("/mnt/")) ||
        root.startsWith(QLatin1String("/run/media/")))
      folders << root;
  }
  QList<QUrl> places;
  for (const QString& folder : folders) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) continue;
    const QUrl url = QUrl::fromLocalFile(folder);
    // Two locations can name one folder, for instance when the desktop is set to the home folder;
    // the first entry keeps its place and the later one is dropped.
    if (!places.contains(url)) places << url;
  }
  return places;
}

// The folder itself when it exists, else its nearest existing parent.
QString NearestExistingFolder(const QString& path) {
  // With "/data/a/b" where only "/data" exists, the loop tries "/data/a/b", then "/data/a", and
  // stops at "/data".
  QString folder = QDir::cleanPath(path);
  while (!QFileInfo(folder).isDir()) {
    const QString parent = QFileInfo(folder).path();
    // A path that is its own parent cannot be shortened further; without this exit the loop would
    // never end.
    if (parent == folder) return QDir::rootPath();
    folder = parent;
  }
  return folder;
}

}  // namespace

TJvBrowseFolder::TJvBrowseFolder(TComponent* AOwner) : TComponent(AOwner) {}

// The table starts from TComponent's own, so the inherited properties stay available beside these.
const TPropertyTable& TJvBrowseFolder::ClassProperties() {
  static const TPropertyTable table =
      TPropertyTable(&TComponent::ClassProperties())
          .String("Directory", &TJvBrowseFolder::SetDirectory)
          .Enum("Position", &TJvBrowseFolder::SetPosition, PositionIdents())
          .Enum("RootDirectory", &TJvBrowseFolder::SetRootDirectory, RootDirectoryIdents())
          .Set("Options", &TJvBrowseFolder::SetOptions, OptionIdents())
          .String("Title", &TJvBrowseFolder::SetTitle);
  return table;
}

// The folder is not checked for existence. ApplySidebar tests it before listing it, and
// ApplyStartFolder climbs to a parent that exists.
QString TJvBrowseFolder::RootPath() const {
  switch (FRootDirectory) {
    case fdHome: return QDir::homePath();
    case fdDesktop: return StandardFolder(QStandardPaths::DesktopLocation);
    case fdDocuments: return StandardFolder(QStandardPaths::DocumentsLocation);
    case fdPictures: return StandardFolder(QStandardPaths::PicturesLocation);
    case fdRootFolder: break;
  }
  return QDir::rootPath();
}

bool TJvBrowseFolder::Execute() {
  // Must come before the dialog is constructed, since the constructor already reads Qt's stored
  // settings.
  KeepNoSettings();
  QFileDialog dialog(OwnerWindow(this));
  ConfigureDialog(dialog);
  // Placed after configuring, because centring needs the size that the options and contents lead
  // to.
  PlaceDialog(dialog);
  // A cancelled dialog leaves here before TakeChoice, so the earlier Directory survives.
  if (dialog.exec() != QDialog::Accepted) return false;
  return TakeChoice(dialog);
}

void TJvBrowseFolder::ConfigureDialog(QFileDialog& dialog) const {
  // Set ahead of everything else: the side bar, size and selection below are meant for Qt's own
  // dialog, and this option decides which kind is used.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::Directory);
  // Qt heeds this option only in Directory mode, which the line above selects.
  dialog.setOption(QFileDialog::ShowDirsOnly, !FOptions.Contains(odIncludeFiles));
  // ReadOnly takes away more than the new-folder command: renaming and deleting in the dialog are
  // disabled too.
  dialog.setOption(QFileDialog::ReadOnly, FOptions.Contains(odNoNewButtonFolder));
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setSizeGripEnabled(true);
  if (!FTitle.empty()) dialog.setWindowTitle(ToQString(FTitle));
  ApplySidebar(dialog);
  ApplyStartFolder(dialog);
}

void TJvBrowseFolder::ApplySidebar(QFileDialog& dialog) const {
  QList<QUrl> places = UsualPlaces();
  const QUrl root = QUrl::fromLocalFile(RootPath());
  // A root folder that is already among the usual places keeps its position there; otherwise it
  // goes to the top. One that does not exist is left out.
  if (QFileInfo(RootPath()).isDir() && !places.contains(root)) places.prepend(root);
  dialog.setSidebarUrls(places);
}

// With a last choice the browser opens its parent folder with the choice
// highlighted, so confirming at once gives the same folder again.
void TJvBrowseFolder::ApplyStartFolder(QFileDialog& dialog) const {
  if (FDirectory.empty()) {
    // The standard folder may be missing on this system, in which case the browser opens in the
    // closest parent.
    dialog.setDirectory(NearestExistingFolder(RootPath()));
    return;
  }
  const QString last = QDir::cleanPath(ToQPath(FDirectory));
  const QString folder = NearestExistingFolder(last);
  // If "/data/pics" is remembered but gone, "/data" is opened with nothing highlighted. The root
  // is opened directly too, as it has no parent to be highlighted in.
  if (folder != last || folder == QDir::rootPath()) {
    dialog.setDirectory(folder);
    return;
  }
  // The directory is set before the selection: for an existing "/data/pics", the dialog first
  // moves to "/data" and then highlights "pics" in it.
  dialog.setDirectory(QFileInfo(folder).path());
  dialog.selectFile(folder);
}

void TJvBrowseFolder::PlaceDialog(QFileDialog& dialog) const {
  switch (FPosition) {
    case fpScreenCenter: CenterOnScreen(dialog); break;
    case fpFormCenter:
      // Without an owner window there is nothing to centre on, and Qt's placement stands.
      if (QWidget* owner = dialog.parentWidget()) {
        // Before its first showing a dialog without an explicit size has no settled one, so it is
        // fitted to its contents before the centre is calculated.
        if (!dialog.testAttribute(Qt::WA_Resized)) dialog.adjustSize();
        QRect frame(QPoint(0, 0), dialog.frameGeometry().size());
        // The owner's whole top-level frame is used, so the result is right even if the parent is
        // an inner widget.
        frame.moveCenter(owner->window()->frameGeometry().center());
        dialog.move(frame.topLeft());
      }
      break;
    case fpDefault: break;
  }
}

// FDirectory is assigned only after all the checks, so a refused choice changes nothing.
bool TJvBrowseFolder::TakeChoice(const QFileDialog& dialog) {
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  const QFileInfo info(chosen.first());
  // With odIncludeFiles the list also shows files; a chosen file fails the folder test and Execute
  // returns false.
  if (!info.isAbsolute() || !info.isDir()) return false;
  // Cleaning drops a trailing slash, so "/data/pics/" is stored as "/data/pics", then converted
  // back to the system's bytes.
  FDirectory = FromQPath(QDir::cleanPath(info.absoluteFilePath()));
  return true;
}
