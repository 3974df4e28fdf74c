#pragma once
// When a picture was taken, for putting an album in that order: its EXIF
// DateTimeOriginal (with its offset when the picture has one), else the
// file's modification time; nullopt for a file that cannot be read.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

std::optional<std::int64_t> PictureTakenAt(const std::string& path);
// The same for a file in an open folder.
std::optional<std::int64_t> PictureTakenAt(int folderHandle, const std::string& name);

// The same from what the album knows of the picture (KnownPictures.h).
struct TKnownPicture;
std::int64_t TakenAtOf(const TKnownPicture& picture);
// When the pictures of the album in that folder were taken: what its
// record knows of each by its stamp, else read as above.
std::function<std::optional<std::int64_t>(const std::string& path)> TakenAtKnownIn(const std::string& albumFolder);
