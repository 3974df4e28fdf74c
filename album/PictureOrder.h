#pragma once
// The order of an album's pictures: as given, by name, or by when each was
// taken. Names compare in natural order ("img2" before "img10"), their file
// name first and the whole path for names that are equal; pictures taken at
// the same moment, or without a known moment, follow by name, those without
// one after those with one.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "album/PicturePaths.h"

enum class TPictureOrder { AsGiven, Name, Date };

// The word of --sort ("none", "name", "date"); nullopt for another word.
std::optional<TPictureOrder> PictureOrderNamed(std::string_view word);

// When the picture was taken, in seconds since the epoch; nullopt when
// nothing tells.
using TTakenAt = std::function<std::optional<std::int64_t>(const std::string& path)>;

// Sorts the paths; takenAt is asked once a picture and only for Date.
void SortPictures(std::vector<std::string>& paths, TPictureOrder order, const TTakenAt& takenAt);
void SortPictures(TPicturePaths& paths, TPictureOrder order, const TTakenAt& takenAt);
