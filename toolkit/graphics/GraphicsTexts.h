/*
 * Supplies the wording that picture loaders put into the exceptions they throw, some as complete
 * texts and some as patterns whose %s places are filled by Format.
 */
#pragma once
// The message texts of the picture classes.
#include <string_view>

#include "base/MessageTexts.h"

namespace MessageTexts {
inline constexpr std::string_view SUnknownExtension = "Unknown picture file extension (.%s)";
inline constexpr std::string_view SInvalidBitmap = "Bitmap image is not valid";
inline constexpr std::string_view SInvalidIcon = "Icon image is not valid";
inline constexpr std::string_view SInvalidMetafile = "Metafile is not valid";
// Numbers go in through %s as well, because the callers turn them into text with std::to_string
// first; code 7 gives "JPEG error #7".
inline constexpr std::string_view SJPEGError = "JPEG error #%s";
inline constexpr std::string_view SGIFVersion = "Unknown GIF version";
inline constexpr std::string_view SGIFDecodeError = "GIF image is not valid";
inline constexpr std::string_view SInvalidImage = "Invalid image";
// Takes the width first and then the height, matching the order in which callers list the values
// for Format.
inline constexpr std::string_view SPictureTooLarge = "Picture is too large (%s x %s pixels)";
inline constexpr std::string_view SPictureFileTooLarge = "Picture file is too large (%s bytes)";
inline constexpr std::string_view SUnsupportedFormat = "%s pictures cannot be read here";
inline constexpr std::string_view SInvalidSGIImage = "SGI image is not valid";
inline constexpr std::string_view SInvalidAutodeskImage = "Autodesk image is not valid";
inline constexpr std::string_view SExtraGraphicLoadError = "The picture library cannot read %s";
}  // namespace MessageTexts
