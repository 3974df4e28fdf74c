#pragma once
// The album's record (AlbumRecord.h) as a run writes it. The run starts it
// anew with the files that are the album's at that moment, written whole
// and then put in place of the earlier record, and adds a line for each file
// as the file is completed: a pending line before the file takes its name,
// a named line after. A run stopped anywhere leaves a record that holds every
// complete file.
//
// The record is started only when the run is about to write a file (Open)
// or has a line to add, or at the end when the earlier record no longer
// tells the files as they stand (it was written for another folder, or a
// file is known by its content only): a run that changes nothing leaves the
// record as it was.
//
// It has one writer: the run's thread, which names every file in the order of
// the run (OrderedJobs.h) and adds its lines as it does. A file made on a
// worker announces its pending line there (Announce); before the run's
// thread names a file whose pending line is not written yet, it writes every
// pending line announced so far at once (BeforeNaming), so the files made
// ahead share one write.
//
// The lines of the run go into room made for them when the record is
// created (line breaks, which a reader passes over): some file systems (FAT
// through FUSE) cannot make a file longer once it has been closed. What is
// left of the room is cut off when the writer goes.
#include <sys/stat.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "album/AlbumFolder.h"

class TRecordWriter {
public:
  // Raises EFCreateError when the record cannot be created, EWriteError when
  // it cannot be written. `earlier` is the file the new record replaces (the
  // plan made sure it is the user's), or nullptr when the name is free;
  // `room` the bytes the run's lines take at most (LineRoom).
  TRecordWriter(const TAlbumFolder& folder, const TFileIdentity* earlier, std::size_t room);
  ~TRecordWriter();
  TRecordWriter(const TRecordWriter&) = delete;
  TRecordWriter& operator=(const TRecordWriter&) = delete;

  // `digest` is that of a generated file's bytes, nullptr for a byte copy or a folder.
  void Pending(std::string_view name, const struct stat& written, const TFileStamp& source, std::string_view made,
               const TDigestValue* digest = nullptr);
  void Named(std::string_view name, const struct stat& written, const TFileStamp& source, std::string_view made,
             const TDigestValue* digest = nullptr);
  void Gone(std::string_view name);
  // Lines that tell no file (what the album knows of its pictures), whole.
  void Append(const std::string& lines);
  // A pending line from any thread, written by the BeforeNaming of its file
  // or of one before it; returns its ticket, which BeforeNaming takes.
  std::uint64_t Announce(std::string_view name, const struct stat& written, const TFileStamp& source,
                         std::string_view made, const TDigestValue* digest = nullptr);
  // Before a file takes its name: unless its pending line (`ticket`) is
  // written already, writes every pending line announced so far, with the
  // lines waiting, so one write serves the files made ahead too.
  void BeforeNaming(std::uint64_t ticket);
  // The pending line of a file not made yet, from what the run knows of it
  // beforehand (a page's text, a byte copy's picture as planned): it goes out
  // with the next lines written, ahead of the file, and the file's own
  // Announce then adds nothing when it tells the same. One file after
  // another, so the pending lines of many files still share one write.
  void Foresee(std::string_view name, const struct stat& written, const TFileStamp& source, std::string_view made,
               const TDigestValue* digest = nullptr);
  // Starts the record, once: before the first file that writes is made. The
  // files it starts with are looked at on `workers`, when given (idle then).
  void Open(TWorkerPool* workers = nullptr);
  // From now on, where the record would be started, raises EAlbumChanged
  // instead (TAlbumRun::GiveUpOnWrite).
  void RefuseToStart() { FRefusesToStart = true; }
  // At the end of a run that went well: starts the record when the earlier
  // one does not tell the files as they stand.
  void Finish();
  // Whether the run started the record anew.
  bool Started() const { return FStarted; }

  // The most bytes the lines of one file of that name take.
  static std::size_t LineRoom(std::string_view name);

private:
  void WriteStartingLines(const struct stat& folder, TWorkerPool* workers);
  void WriteRoom(std::size_t room);
  void OpenToAdd(const struct stat& written);
  void Write(const std::string& lines);
  void Add(const std::string& lines);
  void Flush();
  [[noreturn]] void Fail(int error) const;
  bool OnOwnThread() const { return std::this_thread::get_id() == FThread; }

  const TAlbumFolder& FFolder;
  const TFileIdentity* FEarlier;
  std::size_t FRoom;
  bool FStarted = false;
  bool FRefusesToStart = false;
  const std::thread::id FThread = std::this_thread::get_id();  // the one that adds lines
  int FHandle = -1;
  off_t FSize = 0;       // the bytes of whole lines written
  off_t FRoomEnd = 0;    // the end of the room made for them
  std::string FWaiting;  // lines not written yet
  std::mutex FAnnouncing;
  std::string FAnnounced;      // pending lines from the workers, not written yet
  std::uint64_t FTickets = 0;  // the pending lines announced or foreseen
  std::uint64_t FWritten = 0;  // the tickets up to this one are written
  struct TForeseen {
    std::string Line;
    std::uint64_t Ticket;
  };
  std::unordered_map<std::string, TForeseen> FForeseen;  // by name: the pending line foreseen, not yet announced
};
