#pragma once
// The one table of message texts. Code raises with these formats and never
// spells a message itself, so every text can be found and changed here.
#include <string>
#include <string_view>

namespace MessageTexts {
inline constexpr std::string_view SFOpenError = "Cannot open file %s";
inline constexpr std::string_view SFCreateError = "Cannot create file %s";
inline constexpr std::string_view SFCreateErrorEx = "Cannot create file \"%s\". %s";
inline constexpr std::string_view SFOpenErrorEx = "Cannot open file \"%s\". %s";
inline constexpr std::string_view SWriteError = "Stream write error";
inline constexpr std::string_view SReadError = "Stream read error";
inline constexpr std::string_view SListIndexError = "List index out of bounds (%s)";
inline constexpr std::string_view SInsertLineError = "Unable to insert a line";
inline constexpr std::string_view SUnknownExtension = "Unknown picture file extension (.%s)";
inline constexpr std::string_view SInvalidBitmap = "Bitmap image is not valid";
inline constexpr std::string_view SInvalidIcon = "Icon image is not valid";
inline constexpr std::string_view SInvalidMetafile = "Metafile is not valid";
inline constexpr std::string_view SJPEGError = "JPEG error #%s";
inline constexpr std::string_view SGIFVersion = "Unknown GIF version";
inline constexpr std::string_view SGIFDecodeError = "GIF image is not valid";
inline constexpr std::string_view SInvalidImage = "Invalid image";
inline constexpr std::string_view SPictureTooLarge = "Picture is too large (%s x %s pixels)";
inline constexpr std::string_view SUnsupportedFormat = "%s pictures cannot be read here";
inline constexpr std::string_view SResNotFound = "Resource %s not found";
inline constexpr std::string_view SUnknownClass = "Class %s not found";
inline constexpr std::string_view SUnknownProperty = "Property %s does not exist";
inline constexpr std::string_view SUnknownHandler = "Invalid property value: handler %s not found";
inline constexpr std::string_view SLayoutSyntax = "Invalid layout: %s";
inline constexpr std::string_view SPictureFileTooLarge = "Picture file is too large (%s bytes)";
inline constexpr std::string_view SInvalidSGIImage = "SGI image is not valid";
inline constexpr std::string_view SInvalidAutodeskImage = "Autodesk image is not valid";
inline constexpr std::string_view SExtraGraphicLoadError = "The picture library cannot read %s";
}  // namespace MessageTexts

// Fills each "%s" of the format with the next argument, in order; "%%" gives
// one "%". Missing arguments leave the "%s" as it is. Arguments are taken
// byte for byte, so a path with "%" in it cannot disturb the format.
std::string Format(std::string_view format, std::initializer_list<std::string_view> args);
