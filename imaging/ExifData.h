#pragma once
// A photo's EXIF data (the payload of a JPEG's APP1 segment: "Exif\0\0" and a
// TIFF structure): its orientation, and the two forms a web copy carries.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The payload starts with the EXIF signature.
bool IsExifPayload(std::span<const std::uint8_t> payload);

// Orientation 1 to 8 as the EXIF standard numbers them (1: upright; 6: the
// camera was turned clockwise, so the stored picture must be turned clockwise
// to stand upright). Anything unreadable gives 1.
int ReadExifOrientation(std::span<const std::uint8_t> payload);

// The whole payload with its orientation set to 1, for a copy whose pixels
// are upright; unchanged when it has no readable orientation.
std::vector<std::uint8_t> ExifWithUprightOrientation(std::span<const std::uint8_t> payload);

// A new payload that keeps what says how and when a photo was taken and by
// whom: make and model, dates and time offsets, the exposure, lens and flash
// settings, artist and copyright. It leaves out everything that can locate or
// identify the photographer or the camera beyond that: the GPS directory, the
// maker's notes (where the makers keep serial numbers and more), the body and
// lens serial numbers, the owner's name, the unique image id, the user
// comment, and the embedded thumbnail of the original (IFD1). The orientation
// is 1 and the pixel dimensions are the copy's. Empty when the payload cannot
// be read or nothing is left.
std::vector<std::uint8_t> SanitisedExif(std::span<const std::uint8_t> payload, int width, int height);

// The same tags, for a picture whose pixels stay as they are: its own
// orientation and pixel dimensions stay too. Empty when the payload cannot be
// read or nothing is left.
std::vector<std::uint8_t> ExifWithoutLocation(std::span<const std::uint8_t> payload);

// What the payload tells, for the album's survey and its listing.
struct TExifContents {
  bool Location = false;  // a GPS directory
  bool DateTaken = false;
  bool Orientation = false;
  bool Copyright = false;
  bool Camera = false;  // make or model
};
TExifContents ReadExifContents(std::span<const std::uint8_t> payload);
