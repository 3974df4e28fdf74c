#pragma once
// The picture decoders under fuzzing. Each input is handed to the decoder as a
// file, the way the program reads pictures. A sound decoder either loads a
// picture of a sensible size that can then be drawn and copied, or raises an
// error of the picture family with one of its format's messages. The album
// engine reads JPEG, GIF and BMP pictures too, JPEG and GIF with the same
// decoders, so their inputs also go through its thumbnailer, which must write
// a thumbnail or refuse with one of its messages. Anything else (a crash, a
// sanitizer report, a foreign exception, another message) is a finding.
#include <string_view>

#include "tests/fuzz/FuzzVerdict.h"

// PNG, HEIF (HEIC and AVIF), WebP and TIFF pictures only the album reads:
// their targets feed the thumbnailer alone.
enum class TFuzzPictureFormat { Jpeg, Gif, Bmp, Png, Ico, Sgi, Autodesk, Heif, Webp, Tiff };

// The format's name as used for fuzz targets and corpus folders ("jpeg", ...).
std::string_view FuzzPictureFormatName(TFuzzPictureFormat format);

// refusal, when given, receives the decoder's error message, or stays empty
// when the input decoded into a picture.
TFuzzVerdict CheckPictureBytes(TFuzzPictureFormat format, const std::uint8_t* data, std::size_t size,
                               std::string* refusal = nullptr);
