/*
 * Builds shell commands for ImageMagick, cwebp, heif-enc and exiftool, with each path passed
 * through Quoted, and runs them through Output, which returns what was printed or throws.
 * WriteLocatedPicture first has WritePlainPicture make the file, then tags that file in place.
 */
#include "tests/imaging/LocatedPictures.h"

#include <cstdio>
#include <stdexcept>

namespace {

// Inside single quotes the shell expands nothing. A quote in the text closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The command's standard output; a failing command is the test's error.
std::string Output(const std::string& command) {
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string output;
  char buffer[65536];
  // Appending by count keeps zero bytes, which the raw RGBA of DecodedPixels contains.
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  if (pclose(pipe) != 0) throw std::runtime_error("failed: " + command);
  return output;
}

}  // namespace

void WritePlainPicture(const std::string& path) {
  const bool webp = path.ends_with(".webp"), heic = path.ends_with(".heic");
  // WebP and HEIC go through a PNG beside the target, a.webp.png for a.webp, removed once the
  // encoder has succeeded.
  const std::string made = webp || heic ? path + ".png" : path;
  Output("convert -size 64x48 gradient:red-blue -strip " + Quoted(made));
  if (webp) Output("cwebp -quiet -lossless " + Quoted(made) + " -o " + Quoted(path) + " && rm " + Quoted(made));
  if (heic) Output("heif-enc -q 90 " + Quoted(made) + " -o " + Quoted(path) + " >/dev/null && rm " + Quoted(made));
}

void WriteLocatedPicture(const std::string& path) {
  WritePlainPicture(path);
  // The # in Orientation# writes the raw number instead of its description, and
  // -overwrite_original leaves no backup file behind.
  Output(
      "exiftool -q -q -overwrite_original -GPSLatitude=43.47 -GPSLatitudeRef=N -GPSLongitude=5.2 "
      "-GPSLongitudeRef=E -XMP-exif:GPSLatitude=43.47 -DateTimeOriginal='2026:05:01 10:00:00' "
      "-Copyright='Jo Photographer' -Make=Phonecam -Model=P1 -SerialNumber=SN12345 -Orientation#=6 "
      "'-ICC_Profile<=/usr/share/color/icc/ghostscript/srgb.icc' " +
      Quoted(path));
}

std::string ExifToolTags(const std::string& path) { return Output("exiftool -a -G1 -s -n " + Quoted(path)); }

std::string DecodedPixels(const std::string& path) { return Output("convert " + Quoted(path) + " rgba:- 2>/dev/null"); }
