#include "album/RecordWriter.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <vector>

#include "album/AlbumChanged.h"
#include "album/AlbumTexts.h"
#include "base/Exceptions.h"
#include "base/FileHandles.h"
#include "base/NewFile.h"

namespace {

// The starting lines go out in pieces of about this size, so a large album's
// record never stands whole in memory.
constexpr std::size_t PieceSize = 64 * 1024;
// The pieces one write takes at most (IOV_MAX).
constexpr std::size_t MostPieces = 1024;
// Eleven numbers and words of a line, each at most twenty characters, the
// made word and the digest.
constexpr std::size_t LineWithoutName = 11 * 21 + 65 + 65;

}  // namespace

std::size_t TRecordWriter::LineRoom(std::string_view name) { return 2 * (LineWithoutName + 3 * name.size() + 1); }

TRecordWriter::TRecordWriter(const TAlbumFolder& folder, const TFileIdentity* earlier, std::size_t room)
    : FFolder(folder), FEarlier(earlier), FRoom(room) {}

void TRecordWriter::Open(TWorkerPool* workers) {
  assert(OnOwnThread());
  if (FStarted) return;
  if (FRefusesToStart) throw EAlbumChanged();
  FStarted = true;
  const std::string name(RecordFileName);
  struct stat self {};
  if (fstat(FFolder.Handle().Handle(), &self) != 0) Fail(errno);
  TNewFile record(FFolder.Handle(), name, FEarlier != nullptr ? TNameUse::CreateOrReplace : TNameUse::CreateOnly,
                  nullptr, FEarlier);
  if (record.Handle() < 0)
    throw EFCreateError(
        Format(MessageTexts::SFCreateErrorEx, {FFolder.FullName(name), SysErrorMessage(record.Error())}),
        record.Error());
  FHandle = record.Handle();
  WriteStartingLines(self, workers);
  WriteRoom(FRoom);
  FHandle = -1;
  if (!record.Commit()) Fail(errno);
  OpenToAdd(record.Written());
}

void TRecordWriter::Finish() {
  if (!FStarted && (FFolder.Record().State() != TRecordState::Trusted || FFolder.KnowsFilesByContent())) Open();
}

// Cuts off the room the run did not use; a record stopped by force keeps it,
// which does no harm.
TRecordWriter::~TRecordWriter() {
  if (FHandle < 0) return;
  try {
    Flush();
  } catch (const EWriteError&) {  // the pending lines prove those files the album's
  }
  if (FRoomEnd > FSize) [[maybe_unused]]
    const int cut = ftruncate(FHandle, FSize);
  close(FHandle);
}

// The header, then the files that are the album's now, each as it stands.
void TRecordWriter::WriteStartingLines(const struct stat& folder, TWorkerPool* workers) {
  std::string piece = TAlbumRecord::Header(folder);
  FFolder.ForEachOwnFile(
      [&](const std::string& name, const struct stat& entry, const TOwnFile& own) {
        TAlbumRecord::AppendNamedLine(piece, name, entry, own.Source, own.Made, own.Digest);
        if (piece.size() < PieceSize) return;
        Write(piece);
        piece.clear();
      },
      workers);
  Write(piece);
}

// The room goes out in one call: the same piece of line breaks, as often as
// it takes.
void TRecordWriter::WriteRoom(std::size_t room) {
  const off_t linesEnd = FSize;
  const std::string blank(std::min(room, PieceSize), '\n');
  std::vector<iovec> pieces;
  for (std::size_t left = room; left > 0;) {
    const std::size_t count = std::min(left, blank.size());
    pieces.push_back({const_cast<char*>(blank.data()), count});
    left -= count;
  }
  for (std::size_t first = 0; first < pieces.size();) {
    const int count = static_cast<int>(std::min(pieces.size() - first, MostPieces));
    const ssize_t done = writev(FHandle, pieces.data() + first, count);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) Fail(done < 0 ? errno : ENOSPC);
    FSize += done;
    // A write cut short goes on from where it stopped.
    for (auto left = static_cast<std::size_t>(done); left > 0 && first < pieces.size();) {
      const std::size_t taken = std::min(left, pieces[first].iov_len);
      pieces[first].iov_base = static_cast<char*>(pieces[first].iov_base) + taken;
      pieces[first].iov_len -= taken;
      left -= taken;
      if (pieces[first].iov_len == 0) ++first;
    }
  }
  FRoomEnd = FSize;
  FSize = linesEnd;
}

// The record is opened anew under its name rather than written on through the
// handle it was made with: some file systems (FAT through FUSE) lose track of
// a file renamed while open.
void TRecordWriter::OpenToAdd(const struct stat& written) {
  const std::string name(RecordFileName);
  FHandle = openat(FFolder.Handle().Handle(), name.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
  if (FHandle < 0) Fail(errno);
  struct stat opened {};
  if (fstat(FHandle, &opened) != 0) Fail(errno);
  if (TFileIdentity::Of(opened) != TFileIdentity::Of(written)) Fail(ESTALE);
}

void TRecordWriter::Pending(std::string_view name, const struct stat& written, const TFileStamp& source,
                            std::string_view made, const TDigestValue* digest) {
  assert(OnOwnThread());
  Open();
  TAlbumRecord::AppendPendingLine(FWaiting, name, written, source, made, digest);
  Flush();
}

// A named line may wait: until it is written, the pending line before it
// proves the file the album's. So they go out with the next pending line, or
// together once enough have gathered, and whatever is left when the writer
// goes.
void TRecordWriter::Named(std::string_view name, const struct stat& written, const TFileStamp& source,
                          std::string_view made, const TDigestValue* digest) {
  assert(OnOwnThread());
  Open();
  TAlbumRecord::AppendNamedLine(FWaiting, name, written, source, made, digest);
  if (FWaiting.size() >= PieceSize) Flush();
}

std::uint64_t TRecordWriter::Announce(std::string_view name, const struct stat& written, const TFileStamp& source,
                                      std::string_view made, const TDigestValue* digest) {
  std::string line;
  TAlbumRecord::AppendPendingLine(line, name, written, source, made, digest);
  const std::lock_guard lock(FAnnouncing);
  if (!FForeseen.empty())
    if (const auto foreseen = FForeseen.find(std::string(name)); foreseen != FForeseen.end()) {
      const TForeseen seen = std::move(foreseen->second);
      FForeseen.erase(foreseen);
      if (seen.Line == line) return seen.Ticket;
    }
  FAnnounced += line;
  return ++FTickets;
}

void TRecordWriter::Foresee(std::string_view name, const struct stat& written, const TFileStamp& source,
                            std::string_view made, const TDigestValue* digest) {
  std::string line;
  TAlbumRecord::AppendPendingLine(line, name, written, source, made, digest);
  const std::lock_guard lock(FAnnouncing);
  FAnnounced += line;
  FForeseen.insert_or_assign(std::string(name), TForeseen{std::move(line), ++FTickets});
}

// The tickets count up in the order the lines join FAnnounced, so a ticket
// up to the last one written is a line in the file.
void TRecordWriter::BeforeNaming(std::uint64_t ticket) {
  assert(OnOwnThread());
  Open();
  std::uint64_t last = 0;
  {
    const std::lock_guard lock(FAnnouncing);
    if (ticket <= FWritten || FAnnounced.empty()) return;
    FWaiting += FAnnounced;
    FAnnounced.clear();
    last = FTickets;
  }
  Flush();
  FWritten = last;
}

void TRecordWriter::Gone(std::string_view name) {
  assert(OnOwnThread());
  Open();
  TAlbumRecord::AppendGoneLine(FWaiting, name);
  Flush();
}

void TRecordWriter::Append(const std::string& lines) {
  assert(OnOwnThread());
  Open();
  FWaiting += lines;
  Flush();
}

void TRecordWriter::Flush() {
  if (FWaiting.empty()) return;
  Add(FWaiting);
  FWaiting.clear();
}

// Whole lines at the end of the file while it is being made.
void TRecordWriter::Write(const std::string& lines) {
  for (std::size_t done = 0; done < lines.size();) {
    const ssize_t count = write(FHandle, lines.data() + done, lines.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) Fail(count < 0 ? errno : ENOSPC);
    done += static_cast<std::size_t>(count);
  }
  FSize += static_cast<off_t>(lines.size());
}

// One write, after the last whole line: the lines are in the file whole or
// not at all, and a write cut short (a full disk) leaves only line breaks
// after the last whole line, so no later line is glued to a part.
void TRecordWriter::Add(const std::string& line) {
  for (;;) {
    const ssize_t done = pwrite(FHandle, line.data(), line.size(), FSize);
    if (done == static_cast<ssize_t>(line.size())) {
      FSize += done;
      return;
    }
    if (done < 0 && errno == EINTR) continue;
    const int error = done < 0 ? errno : ENOSPC;
    if (done > 0) {  // a reader takes a part followed by nothing but line breaks for an unfinished line
      const std::string blank(static_cast<std::size_t>(done), '\n');
      if (pwrite(FHandle, blank.data(), blank.size(), FSize) != done) [[maybe_unused]]
        const int cut = ftruncate(FHandle, FSize);
    }
    Fail(error);
  }
}

void TRecordWriter::Fail(int error) const {
  throw EWriteError(
      Format(MessageTexts::SRecordWriteError, {FFolder.FullName(std::string(RecordFileName)), SysErrorMessage(error)}),
      error);
}
