#pragma once
// What a page tells of a picture besides the picture itself: its size as it
// is shown (upright), its caption, when it was taken and with which camera.
// The sizes of JPEG, PNG, GIF and BMP pictures and a JPEG's EXIF
// (ImageDescription, DateTimeOriginal with OffsetTimeOriginal, Make and
// Model, the orientation), XMP (dc:description) and IPTC (Caption-Abstract)
// are read from the start of the file. HEIF, AVIF, WebP and TIFF pictures
// keep theirs elsewhere in the file, where their readers find the same
// (Thumbnailer.h: EmbeddedFactsOf). Anything missing or unreadable is left
// empty.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct TPictureFacts {
  int Width = 0;  // as shown, turned upright; 0 when unknown
  int Height = 0;
  std::string Caption;  // UTF-8
  std::string Taken;    // "2026-07-14 09:30", with " +02:00" when the offset is known
  std::string Camera;   // "Make Model", the make once
};

// How much of a file's start is read: the size and the metadata segments
// of a camera's JPEG lie well within it.
inline constexpr std::size_t PictureFactsBytes = 256 * 1024;

// The moment of Taken in seconds since the epoch, for putting pictures in the
// order they were taken; a time without its offset is read as UTC. nullopt
// when Taken is empty or no date.
std::optional<std::int64_t> TakenSeconds(const TPictureFacts& facts);

TPictureFacts PictureFactsOf(std::span<const std::uint8_t> start);

// Reads an open file by position: its start, and where the kind keeps its
// metadata elsewhere, there.
TPictureFacts ReadPictureFacts(int file);
