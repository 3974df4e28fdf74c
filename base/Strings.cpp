/*
 * Builds the whole-list operations of a line list from the subclass's Count, Get, Insert and
 * Delete. Loading reads a file into one string and hands it to SetText, which cuts it into lines
 * for Add; saving joins the lines through Text and writes them to a new file that takes the name
 * only on Commit. Operations that change many lines hold an update scope, so the subclass hears of
 * one change.
 */
#include "base/Strings.h"

#include <cerrno>
#include <vector>

#include "base/Exceptions.h"
#include "base/FileHandles.h"
#include "base/FileStream.h"
#include "base/MessageTexts.h"
#include "base/NewFile.h"
#include "base/Paths.h"

namespace {

// Keeps BeginUpdate and EndUpdate paired when an operation raises.
class TUpdateScope {
public:
  explicit TUpdateScope(TStrings& strings) : FStrings(strings) { FStrings.BeginUpdate(); }
  ~TUpdateScope() { FStrings.EndUpdate(); }
  TUpdateScope(const TUpdateScope&) = delete;
  TUpdateScope& operator=(const TUpdateScope&) = delete;

private:
  TStrings& FStrings;
};

}  // namespace

void TStrings::Put(int index, const std::string& line) {
  Delete(index);
  Insert(index, line);
}

void TStrings::Clear() {
  // From the end, so that a deletion never shifts the indexes still to come.
  for (int i = Count() - 1; i >= 0; --i) Delete(i);
}

int TStrings::Add(const std::string& line) {
  const int index = Count();
  Insert(index, line);
  return index;
}

void TStrings::AddStrings(const TStrings& other) {
  TUpdateScope scope(*this);
  // Counted once, before adding: a list added to itself doubles and the loop still ends.
  const int count = other.Count();
  for (int i = 0; i < count; ++i) Add(other.Get(i));
}

void TStrings::Assign(const TStrings& other) {
  // Clear would otherwise empty the source before it is copied.
  if (&other == this) return;
  TUpdateScope scope(*this);
  Clear();
  AddStrings(other);
}

std::string TStrings::Text() const {
  std::string text;
  const int count = Count();
  for (int i = 0; i < count; ++i) {
    text += Get(i);
    text += LineBreak;
  }
  return text;
}

void TStrings::SetText(std::string_view text) {
  TUpdateScope scope(*this);
  Clear();
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    Add(std::string(text.substr(start, end - start)));
    // CR LF counts as one break: "a\r\n\nb" gives "a", "" and "b".
    if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
}

void TStrings::SaveToFile(const std::string& fileName) const {
  const std::string folderPath = ExtractFilePath(fileName);
  const TFolderHandle folder(folderPath.empty() ? std::string(".") : folderPath);
  SaveToFolder(folder, folderPath.empty() ? std::string(".") : folderPath, ExtractFileName(fileName));
}

bool TStrings::SaveToFolder(const TFolderHandle& folder, const std::string& folderPath, const std::string& name,
                            const TFileIdentitySet* kept) const {
  auto createError = [&](int error) {
    const std::string fullName = ExpandFileName(IncludeTrailingPathDelimiter(folderPath) + name);
    return EFCreateError(Format(MessageTexts::SFCreateErrorEx, {fullName, SysErrorMessage(error)}), error);
  };
  if (name.empty()) throw createError(EISDIR);
  TNewFile file(folder, name, TNameUse::CreateOrReplace, kept);
  if (file.Handle() < 0) throw createError(file.Error());
  const std::string text = Text();
  WriteAll(file.Handle(), text.data(), text.size());
  if (!file.Commit()) throw createError(errno);
  return file.Replaced();
}

void TStrings::LoadFromFile(const std::string& fileName) {
  TFileStream stream(fileName, TFileMode::fmOpenRead);
  std::string text;
  std::vector<char> chunk(65536);
  for (;;) {
    const auto done = stream.Read(chunk.data(), chunk.size());
    if (done < 0) {
      // Kept first, as building the message may change errno.
      const int error = errno;
      throw EReadError(std::string(MessageTexts::SReadError), error);
    }
    if (done == 0) break;
    text.append(chunk.data(), static_cast<std::size_t>(done));
  }
  // Reached only after the whole file was read, so a failed read leaves the old lines in place.
  SetText(text);
}

void TStrings::BeginUpdate() {
  // Only the step from 0 to 1 notifies: Assign with its nested AddStrings counts 1, 2, 1, 0 and
  // reports one start and one end.
  if (FUpdateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
  if (FUpdateCount > 0 && --FUpdateCount == 0) SetUpdateState(false);
}
