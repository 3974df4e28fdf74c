#pragma once
// Photos as a phone publishes them, made and read back by outside tools so
// that the tests do not check the cleaner with its own reading: ImageMagick
// cwebp and heif-enc make a small JPEG, PNG, WebP or HEIC picture, exiftool gives it a GPS
// position (in EXIF and in XMP), a date taken, a copyright, a camera and its
// serial number, orientation 6 and an sRGB profile.
#include <string>

// Writes the picture at `path`, its format from the extension (.jpg, .png,
// .webp, .heic).
void WriteLocatedPicture(const std::string& path);
// The same picture without any metadata.
void WritePlainPicture(const std::string& path);

// exiftool's listing of every tag, one "[Group] Name: value" a line.
std::string ExifToolTags(const std::string& path);
// The decoded pixels (ImageMagick, RGBA), to tell that a copy has the very
// pixels of its picture.
std::string DecodedPixels(const std::string& path);
