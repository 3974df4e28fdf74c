#pragma once
// The names of one album. A name is taken when it is one of the album's own
// files (left.bmp, right.bmp, page<n>.html for its pages, its record and
// temporary files, and with an index index.html and the thumbs folder) or was claimed for a picture before, letter case
// aside (ASCII letters), so that an album copied to a case-insensitive disk keeps every picture.
//
// Candidates for a picture's file-name part are the name itself, then
// "stem (2).ext", "stem (3).ext", ..., each shortened in its stem where it
// would not fit the folder's name limit. Numbering for a name goes on after
// the number claimed last, so the names of many same-named pictures are found
// in time linear in their count.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TNameRegister {
public:
  // The name claimed for an owner (a picture's place in the list), as the
  // caller keeps it (the planned files' names): the register keeps where to
  // find each name claimed, not the name. It is asked from the caller's first
  // question after the claim on.
  using TClaimedName = std::function<std::string_view(std::uint32_t owner)>;

  TNameRegister(int pageCount, bool index, TClaimedName claimedName);

  bool Taken(std::string_view name) const;

  // The candidate numbered k for the name (k = 1 is the name itself), at most
  // limit bytes long: a longer one loses the end of its stem, at a character
  // boundary.
  static std::string Candidate(const std::string& name, int number, std::size_t limit = 255);
  // The number to try first for the name.
  int FirstNumber(const std::string& name) const;
  // Claims the candidate numbered k of the name for the owner.
  void Claim(const std::string& name, int number, const std::string& candidate, std::uint32_t owner);

private:
  bool IsAlbumFile(const std::string& folded) const;

  // An open-addressing table of the owners of the names claimed (plus one; 0
  // is a free slot), by the hash of the folded name: 8 to 16 bytes a name, so
  // a hundred thousand pictures take 1 MB.
  std::size_t SlotOf(std::string_view folded) const;
  void Grow();

  int FPageCount;
  bool FIndex;
  TClaimedName FClaimedName;
  std::vector<std::uint32_t> FSlots = std::vector<std::uint32_t>(1024, 0);
  std::size_t FClaimedCount = 0;
  std::unordered_map<std::string, int> FNextNumber;  // folded name -> next number to try, for numbered ones
};

// ASCII letters in lower case; every other byte unchanged.
std::string FoldCase(std::string_view name);
