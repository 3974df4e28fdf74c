#include "NameRegister.h"

#include <charconv>

#include "Paths.h"

std::string FoldCase(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

bool TNameRegister::IsAlbumFile(const std::string& folded) const {
  if (folded == "left.bmp" || folded == "right.bmp") return true;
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
  return IsAlbumFile(folded) || FClaimed.contains(folded);
}

std::string TNameRegister::Candidate(const std::string& name, int number) {
  if (number <= 1) return name;
  std::string ext = ExtractFileExt(name);
  if (ext.size() == name.size()) ext.clear();  // ".hidden" is a name, not an extension
  return name.substr(0, name.size() - ext.size()) + " (" + std::to_string(number) + ")" + ext;
}

int TNameRegister::FirstNumber(const std::string& name) const {
  const auto next = FNextNumber.find(FoldCase(name));
  return next == FNextNumber.end() ? 1 : next->second;
}

// Only numbered claims are remembered: a name claimed as it is costs no entry,
// and its next same-named picture finds it taken at once.
void TNameRegister::Claim(const std::string& name, int number, const std::string& candidate) {
  FClaimed.insert(FoldCase(candidate));
  if (number > 1) FNextNumber[FoldCase(name)] = number + 1;
}
