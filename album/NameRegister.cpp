#include "album/NameRegister.h"

#include <algorithm>
#include <charconv>
#include <functional>

#include "album/AlbumRecord.h"
#include "album/IndexPage.h"
#include "base/NewFile.h"
#include "base/Paths.h"

namespace {

// The first bytes of the text, no more than the count, not ending inside a
// UTF-8 sequence.
std::string ShortenAtCharacter(const std::string& text, std::size_t count) {
  std::size_t end = std::min(count, text.size());
  const std::size_t floor = end > 3 ? end - 3 : 0;  // a UTF-8 sequence has at most three bytes after its first
  while (end > floor && end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// Whether a name is the folded one, letter case aside.
bool IsFoldedAs(std::string_view name, std::string_view folded) {
  if (name.size() != folded.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
    if (c != folded[i]) return false;
  }
  return true;
}

}  // namespace

std::string FoldCase(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// Slots for a name a picture: the table is not made anew, which would hold
// it twice for a moment.
TNameRegister::TNameRegister(int pageCount, bool index, TClaimedName claimedName)
    : FPageCount(pageCount), FIndex(index), FClaimedName(std::move(claimedName)) {
  const auto pictures = static_cast<std::size_t>(std::max(pageCount, 0));
  std::size_t slots = FSlots.size();
  while (slots < 2 * (pictures + 1)) slots *= 2;
  FSlots.assign(slots, 0);
}

bool TNameRegister::IsAlbumFile(const std::string& folded) const {
  if (folded == "left.bmp" || folded == "right.bmp" || folded == RecordFileName) return true;
  if (TNewFile::IsTemporaryName(folded)) return true;
  if (FIndex && (folded == IndexFileName || folded == ThumbnailFolderName)) return true;
  constexpr std::string_view Prefix = "page", Suffix = ".html";
  const std::string_view name(folded);
  if (!name.starts_with(Prefix) || !name.ends_with(Suffix)) return false;
  const std::string_view digits = name.substr(Prefix.size(), name.size() - Prefix.size() - Suffix.size());
  if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return false;
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return error == std::errc() && end == digits.data() + digits.size() && number < FPageCount;
}

bool TNameRegister::Taken(std::string_view name) const {
  const std::string folded = FoldCase(name);
  return IsAlbumFile(folded) || FSlots[SlotOf(folded)] != 0;
}

// The slot holding the name, or the free slot where it would go.
std::size_t TNameRegister::SlotOf(std::string_view folded) const {
  const std::size_t mask = FSlots.size() - 1;
  for (std::size_t slot = std::hash<std::string_view>()(folded) & mask;; slot = (slot + 1) & mask)
    if (FSlots[slot] == 0 || IsFoldedAs(FClaimedName(FSlots[slot] - 1), folded)) return slot;
}

void TNameRegister::Grow() {
  std::vector<std::uint32_t> old(FSlots.size() * 2, 0);
  old.swap(FSlots);
  for (const std::uint32_t owner : old)
    if (owner != 0) FSlots[SlotOf(FoldCase(FClaimedName(owner - 1)))] = owner;
}

std::string TNameRegister::Candidate(const std::string& name, int number, std::size_t limit) {
  if (number <= 1) return name;
  std::string ext = ExtractFileExt(name);
  if (ext.size() == name.size()) ext.clear();  // ".hidden" is a name, not an extension
  std::string suffix = " (" + std::to_string(number) + ")" + ext;
  if (suffix.size() >= limit) {  // an extension as long as a name: the whole name is the stem
    suffix = " (" + std::to_string(number) + ")";
    ext.clear();
  }
  std::string stem = name.substr(0, name.size() - ext.size());
  if (stem.size() + suffix.size() > limit) stem = ShortenAtCharacter(stem, limit - suffix.size());
  return stem + suffix;
}

int TNameRegister::FirstNumber(const std::string& name) const {
  const auto next = FNextNumber.find(FoldCase(name));
  return next == FNextNumber.end() ? 1 : next->second;
}

// Only numbered claims are remembered: a name claimed as it is costs no entry,
// and its next same-named picture finds it taken at once.
void TNameRegister::Claim(const std::string& name, int number, const std::string& candidate, std::uint32_t owner) {
  const std::string folded = FoldCase(candidate);
  if (FSlots[SlotOf(folded)] != 0) return;
  if (2 * (FClaimedCount + 1) > FSlots.size()) Grow();
  FSlots[SlotOf(folded)] = owner + 1;
  ++FClaimedCount;
  if (number > 1) FNextNumber[FoldCase(name)] = number + 1;
}
