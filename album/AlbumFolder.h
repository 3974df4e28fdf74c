#pragma once
// The album folder for one run. It is opened once, so the kernel resolves its
// path once, and locked against other runs for as long as the run lasts; every
// file of the album is looked up, created and replaced relative to it.
//
// Which files are the album's own is decided here, and only here:
//
//   the folder holds                 | a file is the album's when
//   ---------------------------------|---------------------------------------
//   a record (AlbumRecord.h), also   | it belongs to the running user and is
//     one written for another folder | still the very file recorded, or has
//     (a copy, a move, a backup)     | its recorded size and digest (a file
//                                    | the album generated) or its recorded
//                                    | size and modification time (a copy)
//   no record, or one not to be      | never (a file with the very bytes the
//     trusted                        | album would write is used as it is,
//                                    | AlbumPlan.h)
//   no record, and the user's word   | it belongs to the running user and is
//     that the album is there        | a page<n>.html or index.html this
//     (TAlbumRun::Adopt)             | program wrote (its generator line), a
//                                    | copy such a page shows, an arrow
//                                    | beside such a page, a thumbnail the
//                                    | index shows, or the thumbnails' folder
//
// Everything else in the folder is the user's, or another user's: the album
// never replaces or removes it. The last row holds for one run only: that
// run writes the record, and from then on the record alone decides.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "album/AlbumRecord.h"
#include "album/EarlierAlbum.h"
#include "base/FileIdentity.h"
#include "base/FolderHandle.h"
#include "base/SpareFiles.h"

class TWorkerPool;

// What the album knows of one of its own files.
// A thumbnail an index showed, taken on the user's word: what it was made of
// is not known, so it is made anew.
inline constexpr std::string_view MadeAsShownThumbnail = "shown";

struct TOwnFile {
  TFileStamp Source;                     // the picture it was made from; Size -1 when not known, or for a page
  std::string_view Made;                 // how it was made (AlbumRecord.h)
  const TDigestValue* Digest = nullptr;  // of its bytes, for a generated file the record knows
};

class TAlbumFolder {
public:
  // Opens and locks the folder and reads its record. A folder that cannot be
  // opened is no error here: the first file the album creates in it fails
  // with the create error. Raises EFCreateError SAlbumFolderBusy when another
  // run holds the folder.
  // `adopt`: the user's word that the folder's own pages are the album's
  // when it has no record to go by.
  // A folder other than the expected one (when given) is refused; one whose
  // lock the caller holds is not locked again. `toBeMade`: for a dry run, a
  // folder that is not there yet and that the caller's run would make; it
  // counts as an empty folder that can be written. With `lister`, the record
  // is read on one of its workers while the folder's names are listed
  // (ListNames).
  explicit TAlbumFolder(const std::string& path, bool adopt = false,
                        std::optional<TFileIdentity> expected = std::nullopt, bool lockedByCaller = false,
                        bool toBeMade = false, TWorkerPool* lister = nullptr);

  const TFolderHandle& Handle() const { return FHandle; }
  // The entry at an album name, a link not followed: a name in the folder, or
  // "thumbs/<name>" in the album's thumbnail folder (nothing while there is
  // none). False with errno when there is no such entry.
  bool Entry(const std::string& name, struct stat& info) const;

  // While the run plans, the names the folder holds are read once, so that
  // the many names that are free need not be looked up one by one; a name
  // taken meanwhile is found when the file is named, which never replaces
  // what it did not plan to. A folder of very many names is not read.
  void ListNames() const;
  void ForgetNames() const { FNames.reset(); }

  // The album's thumbnail folder, opened without following a link, when it
  // stands and is the album's; nullptr otherwise. The run that makes it hands
  // it over with AdoptThumbnails.
  const TFolderHandle* Thumbnails() const { return FThumbnails.get(); }
  void AdoptThumbnails(std::unique_ptr<TFolderHandle> folder) const { FThumbnails = std::move(folder); }

  // The path of a file in the folder as the user gave the folder ("out/a.jpg"),
  // and as a full path for the specified messages.
  std::string Join(const std::string& name) const;
  std::string FullName(const std::string& name) const;

  const TAlbumRecord& Record() const { return FRecord; }
  // Whether there is a record to go by, also one written for another folder.
  bool HasRecord() const {
    return FRecord.State() == TRecordState::Trusted || FRecord.State() == TRecordState::Elsewhere;
  }
  // Whether the record is not there to go by and, on the user's word, the
  // earlier album is taken from its pages.
  bool FromPages() const { return FAdopt && !HasRecord(); }
  // Whether the folder, without a record to go by, holds pages this program
  // wrote: an album whose record went missing. Only the messages go by it.
  bool LostItsRecord() const { return !HasRecord() && !EarlierAlbum().Pages().empty(); }

  // What the album knows of the entry at the name when it is the album's own
  // file; nothing when it is not.
  std::optional<TOwnFile> OwnFile(std::string_view name, const struct stat& entry) const;

  // Whether a file was found the album's by its content rather than as the
  // very file recorded: the record then no longer tells it as it stands.
  bool KnowsFilesByContent() const;

  // Every file of the folder that is the album's as the run begins, with its
  // status, in the record's order. With `workers`, the files are looked at
  // on them, a window of names at a time, and visited here in order.
  using TOwnFileVisit = std::function<void(const std::string& name, const struct stat& entry, const TOwnFile& own)>;
  void ForEachOwnFile(const TOwnFileVisit& visit, TWorkerPool* workers = nullptr) const;

  // The system's error for writing into the folder (a read-only file system,
  // no write permission), or 0; what the first file written would meet.
  int WriteError() const;

  // Removes the temporary files (and the empty folders being made) that the
  // running user's earlier runs left in the folder and in its thumbnail folder
  // when they were stopped; nothing else. Call only while writing.
  void RemoveLeftovers() const;
  // Whether RemoveLeftovers may find any, without removing them.
  bool HoldsLeftovers() const;

  // The longest file name the folder takes.
  std::size_t NameLimit() const;

  // The old pages the run's new ones may be written into (SpareFiles.h);
  // those left are removed with the folder.
  TSpareFiles& Spares() const { return FSpares; }

private:
  const TEarlierAlbum& EarlierAlbum() const;
  std::optional<TOwnFile> OwnFileByPages(const std::string& name, const struct stat& entry) const;
  const TRecordedFile* RecordedByContent(std::string_view name, const struct stat& entry) const;
  std::optional<TDigestValue> DigestAt(const std::string& name, const struct stat& entry) const;
  void ForEachRecordedOwnFile(const TOwnFileVisit& visit, TWorkerPool& workers) const;
  void OpenThumbnails();

  std::string FPath;
  bool FAdopt;
  bool FToBeMade = false;
  TFolderHandle FHandle;
  TAlbumRecord FRecord;
  mutable std::unique_ptr<TEarlierAlbum> FEarlierAlbum;
  mutable std::unique_ptr<TFolderHandle> FThumbnails;
  // The names as a sorted list of their hashes, 4 bytes a name: a name whose
  // hash is not there is not in the folder; one whose hash is there is looked
  // up, so a hash that two names share costs a look-up, never a name.
  struct TNameList {
    std::vector<std::uint32_t> Hashes;
    static std::uint32_t HashOf(std::string_view name) {
      const std::size_t hash = std::hash<std::string_view>{}(name);
      return static_cast<std::uint32_t>(hash ^ (hash >> 32));
    }
    bool MayHold(std::string_view name) const { return std::binary_search(Hashes.begin(), Hashes.end(), HashOf(name)); }
  };
  mutable std::unique_ptr<TNameList> FNames;
  mutable TSpareFiles FSpares{FHandle};
  // The whole folder was listed, under the lock, and held no temporary file
  // of a stopped run: there is nothing to remove, and no need to look again.
  mutable bool FNoLeftovers = false;
  // What the content check found for a name, with the status it found it in,
  // so that a file is read once however often the run asks.
  struct TContentCheck {
    struct stat Entry;
    const TRecordedFile* Recorded;
  };
  mutable std::unordered_map<std::string, TContentCheck> FContentChecks;
  mutable std::mutex FContentMutex;  // the checks may be asked for on the workers
};
