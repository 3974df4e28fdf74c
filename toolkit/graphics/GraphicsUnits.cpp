/*
 * Fills a format list with picture classes, one function per unit. The order of calls matters
 * because a lookup takes the newest record: the outside library's "jpg" and "gif" must be added
 * after the JPEG and GIF units' own to win over them.
 */
#include "toolkit/graphics/GraphicsUnits.h"

#include "toolkit/graphics/AutodeskGraphic.h"
#include "toolkit/graphics/ExtraGraphic.h"
#include "toolkit/graphics/GIFImage.h"
#include "toolkit/graphics/JPEGImage.h"
#include "toolkit/graphics/NViewLibrary.h"
#include "toolkit/graphics/SGIGraphic.h"

void RegisterGraphicsUnit(TFileFormatsList&) {
  // The list registered the graphics unit's formats when it was created.
}

void RegisterJpegUnit(TFileFormatsList& list) {
  list.Add("jpeg", "JPEG Image File", TJPEGImage::NewInstance);
  list.Add("jpg", "JPEG Image File", TJPEGImage::NewInstance);
}

void RegisterGifUnit(TFileFormatsList& list) { list.Add("gif", "CompuServe GIF Image", TGIFImage::NewInstance); }

void RegisterGraphicExUnit(TFileFormatsList& list, const std::string& libraryPath) {
  list.Add("bw", "SGI black/white images", TSGIGraphic::NewInstance);
  list.Add("rgb", "SGI true color images", TSGIGraphic::NewInstance);
  list.Add("cel", "Autodesk image", TAutodeskGraphic::NewInstance);
  list.Add("pic", "Autodesk image", TAutodeskGraphic::NewInstance);
  TNViewLibrary* library = TNViewLibrary::Open(libraryPath);
  // Without the library the built-in classes keep "jpg" and "gif", and this function adds nothing
  // for "pcx" and "tga".
  if (!library) return;
  library->SetLanguage(DefaultLanguageName());
  TNViewLibrary::SetActive(library);
  // "jpeg" is not taken over here, so it still leads to TJPEGImage while "jpg" now leads to
  // TExtraGraphic.
  list.Add("jpg", "JPG images", TExtraGraphic::NewInstance);
  list.Add("gif", "GIF images", TExtraGraphic::NewInstance);
  list.Add("pcx", "PCX images", TExtraGraphic::NewInstance);
  list.Add("tga", "TGA images", TExtraGraphic::NewInstance);
}
