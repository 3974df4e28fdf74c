#pragma once
// The folder browser: a non-visual component that shows Qt's own
// (non-native) directory dialog, modal, and keeps the folder the user
// confirmed in Directory. Execute returns true only for a confirmed folder
// with a file-system path; Directory then holds its full path without a
// trailing "/" (the root stays "/"). Cancelling or closing returns false and
// leaves Directory as it was. A non-empty Directory is preselected, and its
// parent folder opened, the next time the browser opens.
//
//   Position        where the browser opens
//     fpDefault       Qt's placement, over the owner's window
//     fpScreenCenter  centred on the work area of the screen
//     fpFormCenter    centred on the owner's window
//   RootDirectory   the folder the browser starts in when Directory is empty
//     fdRootFolder    "/", the root of the file system
//     fdHome, fdDesktop, fdDocuments, fdPictures  the user's folders
//   Options
//     odNoNewButtonFolder  no command to make a new folder
//     odIncludeFiles       files are listed besides the folders
//     the rest (odStatusAvailable, odNewDialogStyle, ...) are accepted: the
//     browser always has the newer, resizable style
//   Title           the browser's window caption; empty keeps Qt's own
#include <string>

#include "toolkit/Component.h"
#include "toolkit/Set.h"

class QFileDialog;
class QString;

enum TJvFolderPosition { fpDefault, fpScreenCenter, fpFormCenter };
enum TJvBrowseRootDirectory { fdRootFolder, fdHome, fdDesktop, fdDocuments, fdPictures };
enum TJvBrowseFolderOption {
  odBrowseForComputer,
  odOnlyDirectory,
  odOnlyPrinters,
  odNoBelowDomain,
  odSystemAncestorsOnly,
  odEditBox,
  odStatusAvailable,
  odNewDialogStyle,
  odNoNewButtonFolder,
  odIncludeFiles,
  odIncludeUrls,
  odShareable,
  odValidate,
};
using TJvBrowseFolderOptions = TSet<TJvBrowseFolderOption>;

class TJvBrowseFolder : public TComponent {
  VELUMBRA_PUBLISHED_CLASS(TJvBrowseFolder)

public:
  explicit TJvBrowseFolder(TComponent* AOwner);

  bool Execute();

  const std::string& Directory() const { return FDirectory; }
  void SetDirectory(const std::string& value) { FDirectory = value; }
  TJvFolderPosition Position() const { return FPosition; }
  void SetPosition(TJvFolderPosition value) { FPosition = value; }
  TJvBrowseRootDirectory RootDirectory() const { return FRootDirectory; }
  void SetRootDirectory(TJvBrowseRootDirectory value) { FRootDirectory = value; }
  TJvBrowseFolderOptions Options() const { return FOptions; }
  void SetOptions(TJvBrowseFolderOptions value) { FOptions = value; }
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& value) { FTitle = value; }

  // The folder RootDirectory names, as Qt spells paths.
  QString RootPath() const;

private:
  void ConfigureDialog(QFileDialog& dialog) const;
  void ApplySidebar(QFileDialog& dialog) const;
  void ApplyStartFolder(QFileDialog& dialog) const;
  void PlaceDialog(QFileDialog& dialog) const;
  bool TakeChoice(const QFileDialog& dialog);

  std::string FDirectory;
  TJvFolderPosition FPosition = fpDefault;
  TJvBrowseRootDirectory FRootDirectory = fdRootFolder;
  TJvBrowseFolderOptions FOptions{odStatusAvailable, odNewDialogStyle};
  std::string FTitle;
};
