#pragma once
// The thumbnailer's two products, each read from a picture file and written
// to another, both opened by the caller (who keeps them open and names them):
//
// - a thumbnail: any JPEG, BMP, GIF (its first frame), PNG, HEIF (HEIC or
//   AVIF), WebP or TIFF picture, upright by its own orientation, fitted in
//   N x N pixels (N from 32 to 1024) with its aspect ratio kept, as a JPEG of
//   a fixed good quality carrying only the colour profile;
// - a web copy of a photo (JPEG, HEIF, WebP or TIFF): a JPEG, upright, N
//   pixels on its long side, at a chosen quality, with the metadata a
//   published photo should carry (JpegMarkers.h: the colour profile and a
//   sanitised EXIF; or everything, with `KeepMetadata`; a picture of another
//   format than JPEG carries none).
//
// Both decode no more than they need (the JPEG library's DCT scaling, rows
// streamed through the area filter) and never enlarge a picture. A damaged
// picture raises an exception whose message says what is wrong; a failed
// write raises EWriteError. Both are safe to call from several threads.
#include <optional>
#include <string>

#include "imaging/BoxReducer.h"
#include "imaging/EmbeddedFacts.h"

enum class TPictureKind { Jpeg, Bmp, Gif, Png, Heif, Avif, Webp, Tiff, Other };

// The kind of picture by its first bytes, not by its name.
TPictureKind PictureKindOf(int source);
// Photos of the kinds a web copy can be made of.
bool TakesWebCopy(TPictureKind kind);
// Every browser shows the picture as it is: not HEIF (HEIC) nor TIFF, which
// only Safari shows.
bool BrowsersShow(TPictureKind kind);

inline constexpr int MinThumbnailSize = 32;
inline constexpr int MaxThumbnailSize = 1024;
inline constexpr int ThumbnailQuality = 85;

// Given `damage`, a JPEG whose data is cut short or corrupt is made from what
// decodes, and `damage` says what the decoder found; it stays empty for a
// whole picture. Without it such a picture raises, as any damaged one does.

// The thumbnail's size as written; nothing (and nothing written) for a kind
// of picture that gets no thumbnail.
std::optional<TPictureSize> WriteThumbnail(int source, int destination, int size, std::string* damage = nullptr);

struct TWebCopyOptions {
  int MaxSide = 2048;  // of the copy's long side, 32 to 65500
  int Quality = 85;    // 1 to 100
  bool KeepMetadata = false;
};
inline constexpr int MinWebCopySize = 32;
inline constexpr int MaxWebCopySize = 65500;

// The stored size of a JPEG picture (width and height swap when its EXIF
// orientation turns it), read from its header: whether a web copy is needed.
TPictureSize JpegPictureSize(int source);
// The same for any kind TakesWebCopy, as stored (HEIF: as shown).
TPictureSize PictureSizeOf(int source, TPictureKind kind);
// What a HEIF, AVIF, WebP or TIFF picture holds of itself (EmbeddedFacts.h),
// through its own structure; nullopt for other kinds, and empty facts for a
// picture of those kinds that cannot be read.
std::optional<TEmbeddedFacts> EmbeddedFactsOf(int source);

// The web copy's size as written. A picture no larger than MaxSide keeps its
// size (and is re-encoded all the same).
TPictureSize WriteWebCopy(int source, int destination, const TWebCopyOptions& options, std::string* damage = nullptr);
