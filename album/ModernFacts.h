#pragma once
// What a modern page tells of its picture: the picture's own facts
// (imaging/PictureFacts.h) and, where it has one, the text of its sidecar,
// the file beside it with the same name and ".txt" for its extension
// (IMG_1.txt for IMG_1.jpg): UTF-8, the first line the caption, the rest a
// description. The sidecar's caption wins over the picture's own.
#include <string>

#include "imaging/PictureFacts.h"

struct TModernFacts {
  TPictureFacts Picture;    // its size as the album shows it: a web copy's size for a web copy
  std::string Description;  // from the sidecar only
};

// "IMG_1.txt" beside "IMG_1.jpg"; ".txt" added to a name without extension.
// A ".txt" file given as a picture has none: it is not its own sidecar.
std::string SidecarPath(const std::string& picturePath);

// Reads the picture's start and its sidecar; a web copy is shown at most
// `maxSize` on its long side. What cannot be read is left empty.
TModernFacts ReadModernFacts(const std::string& picturePath, bool webCopy, int maxSize);
// The same from the picture's facts as read before (KnownPictures.h): only
// the sidecar is read. `sidecarFound` is told false when there is none.
TModernFacts ModernFactsOf(TPictureFacts picture, const std::string& picturePath, bool webCopy, int maxSize,
                           bool* sidecarFound = nullptr);
// The picture's facts as they are, without a sidecar (one known to be absent).
TModernFacts ModernFactsWithoutSidecar(TPictureFacts picture, bool webCopy, int maxSize);
