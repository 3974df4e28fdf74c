/*
 * Holds message texts whose "%s" places Format fills from its list of arguments; numbers go in as
 * text too, so no place has another form. Texts that open with a capital stand alone as a message,
 * while those in lower case are worded as the reason after a colon. Changing the number or order
 * of places in a text means changing the arguments at its callers.
 */
#pragma once
// The message texts of the thumbnailer. A damaged picture's message says what
// is wrong; the caller adds the file's name.
#include <string_view>

#include "base/MessageTexts.h"

namespace MessageTexts {
// Serves twice in the JPEG reader: as the exception's text after a failure, and as the picture's
// Damage note when lost data is tolerated. Both put libjpeg's own message in the place.
inline constexpr std::string_view SJPEGDamaged = "JPEG picture is damaged: %s";
inline constexpr std::string_view SJPEGWriteFailed = "Cannot write the JPEG picture: %s";
inline constexpr std::string_view SGIFDamaged = "GIF picture is damaged: %s";
inline constexpr std::string_view SPNGDamaged = "PNG picture is damaged: %s";
inline constexpr std::string_view SBMPDamaged = "BMP picture is damaged: %s";
// Completes a sentence: "PNG picture is damaged: the file ends early".
inline constexpr std::string_view SPNGShortData = "the file ends early";
inline constexpr std::string_view SGIFNoImage = "it holds no image";
inline constexpr std::string_view SBMPBadHeader = "its header is not valid";
inline constexpr std::string_view SBMPBadDepth = "%s bits per pixel are not supported";
inline constexpr std::string_view SBMPBadCompression = "compression %s is not supported with %s bits per pixel";
inline constexpr std::string_view SBMPBadPalette = "its colour table is not valid";
inline constexpr std::string_view SBMPBadMasks = "its colour masks are not valid";
inline constexpr std::string_view SBMPShortPixels = "its pixel data ends early";
inline constexpr std::string_view SBMPBadRun = "a run of its pixel data leaves the picture";
inline constexpr std::string_view SThumbnailSizeRange = "The thumbnail size %s is outside %s to %s";
inline constexpr std::string_view SWebCopySizeRange = "The web copy size %s is outside %s to %s";
// The limits are written into the text, unlike the size ranges above, so a changed range must be
// changed here too.
inline constexpr std::string_view SJPEGQualityRange = "The JPEG quality %s is outside 1 to 100";
inline constexpr std::string_view SImagePictureTooLarge = "Picture is too large (%s x %s pixels)";
inline constexpr std::string_view SNoWebCopyOfKind = "No web copy is made of this kind of picture";
inline constexpr std::string_view SImageTooLargeToDecode = "Picture is too large to decode in memory (%s x %s pixels)";
// Raised from the progress callback as a finished exception, which RaiseJpegFailure rethrows
// unchanged; so it names the picture kind itself and gets no "is damaged" in front.
inline constexpr std::string_view SJPEGTooManyScans = "JPEG picture has more than %s scans";
inline constexpr std::string_view SHEIFDamaged = "HEIF picture is damaged: %s";
inline constexpr std::string_view SHEIFNotLoaded = "HEIF pictures cannot be read here: %s";
inline constexpr std::string_view SWebPDamaged = "WebP picture is damaged: %s";
inline constexpr std::string_view STIFFDamaged = "TIFF picture is damaged: %s";
inline constexpr std::string_view STIFFNotLoaded = "TIFF pictures cannot be read here: %s";
inline constexpr std::string_view SWebPStatus = "the decoder reports status %s";
inline constexpr std::string_view SImageGIFNotValid = "its image data is not valid";
inline constexpr std::string_view SImageOutOfMemory = "Out of memory";
inline constexpr std::string_view SMetadataNotCleanable = "the picture is not a JPEG, PNG or WebP picture";
}  // namespace MessageTexts
