#pragma once
// The picture-format registrations made at start-up, in this order:
//
//   step  made by                      extensions (description)                  class
//   1     graphics unit, on first use  wmf (Metafiles), emf (Enhanced Metafiles) TMetafile
//   2     graphics unit, on first use  ico (Icons)                               TIcon
//   3     graphics unit, on first use  bmp (Bitmaps)                             TBitmap
//   4     JPEG unit                    jpeg, jpg (JPEG Image File)               TJPEGImage
//   5     GIF unit                     gif (CompuServe GIF Image)                TGIFImage
//   6     further formats              bw (SGI black/white images),
//                                      rgb (SGI true color images)               TSGIGraphic
//   7     further formats              cel, pic (Autodesk image)                 TAutodeskGraphic
//   8     further formats, only when   jpg (JPG images), gif (GIF images),
//         NViewLib.dll loads           pcx (PCX images), tga (TGA images)        TExtraGraphic
//
// Steps 1 to 3 happen when a registry is created. The start-up sequence calls
// the functions below in this order; the wizard's own "jpg" registrations
// follow them.
#include <string>

#include "toolkit/graphics/FileFormatsList.h"
#include "toolkit/graphics/NViewLib.h"

void RegisterGraphicsUnit(TFileFormatsList& list = TFileFormatsList::Global());
void RegisterJpegUnit(TFileFormatsList& list = TFileFormatsList::Global());
void RegisterGifUnit(TFileFormatsList& list = TFileFormatsList::Global());
// Steps 6 and 7, and step 8 when the library at libraryPath loads with both
// exports; then it becomes the library TExtraGraphic reads through and is told
// the user's default language. A missing library is no error.
void RegisterGraphicExUnit(TFileFormatsList& list = TFileFormatsList::Global(),
                           const std::string& libraryPath = NVIEWLIB_LIBRARY_NAME);
