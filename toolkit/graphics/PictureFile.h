#pragma once
// Helpers every decoder shares: reading a picture file whole, and the size
// limit that keeps a damaged or hostile header from asking for gigabytes.
#include <QByteArray>
#include <cstdint>
#include <string>

// The largest picture any decoder builds: 100 megapixels (400 MB as 32-bit
// pixels). Headers announcing more are refused before anything is allocated.
inline constexpr std::int64_t MaxPicturePixels = 100'000'000;

// The largest picture file read into memory.
inline constexpr std::int64_t MaxPictureFileBytes = std::int64_t{1} << 30;

// The whole file. Raises EFOpenError when it cannot be opened, EReadError when
// reading fails, EInvalidGraphic when it is larger than MaxPictureFileBytes.
// Qt resource paths (":/...") are read as well.
QByteArray ReadPictureFile(const std::string& fileName);

// Raises EInvalidGraphic "Picture is too large (w x h pixels)" when the
// picture has more than MaxPicturePixels pixels.
void CheckPictureSize(std::int64_t width, std::int64_t height);
