/*
 * Loads libtiff at run time and fills a table of its function pointers, which Tiff() hands to the
 * callers. The table is built on the first call and shared from then on.
 */
#include "imaging/TiffLibrary.h"

#include <string>

#include "base/BoundLibrary.h"
#include "base/Exceptions.h"
#include "imaging/ImagingTexts.h"

namespace {

bool BindAll(TSharedLibrary& library, TTiffLibrary& tiff) {
  // The chain stops at the first name that cannot be bound, so one missing function makes the
  // whole binding fail.
  return library.Bind("TIFFOpenOptionsAlloc", tiff.OpenOptionsAlloc) &&
         library.Bind("TIFFOpenOptionsFree", tiff.OpenOptionsFree) &&
         library.Bind("TIFFOpenOptionsSetErrorHandlerExtR", tiff.OpenOptionsSetErrorHandler) &&
         library.Bind("TIFFOpenOptionsSetWarningHandlerExtR", tiff.OpenOptionsSetWarningHandler) &&
         library.Bind("TIFFOpenOptionsSetMaxSingleMemAlloc", tiff.OpenOptionsSetMaxSingleMemAlloc) &&
         library.Bind("TIFFClientOpenExt", tiff.ClientOpen) && library.Bind("TIFFClose", tiff.Close) &&
         library.Bind("TIFFGetField", tiff.GetField) && library.Bind("TIFFGetFieldDefaulted", tiff.GetFieldDefaulted) &&
         library.Bind("TIFFIsTiled", tiff.IsTiled) && library.Bind("TIFFReadEXIFDirectory", tiff.ReadExifDirectory) &&
         library.Bind("TIFFRGBAImageOK", tiff.RGBAImageOK) && library.Bind("TIFFRGBAImageBegin", tiff.RGBAImageBegin) &&
         library.Bind("TIFFRGBAImageGet", tiff.RGBAImageGet) && library.Bind("TIFFRGBAImageEnd", tiff.RGBAImageEnd);
}

}  // namespace

const TTiffLibrary& Tiff() {
  // A local static is initialised once even when several threads arrive together. A failed binding
  // is kept too, so later calls raise the same error without another attempt.
  static const TBoundLibrary<TTiffLibrary> loaded(VELUMBRA_TIFF_SONAME, BindAll);
  if (!loaded.Bound()) throw EInvalidGraphic(Format(MessageTexts::STIFFNotLoaded, {loaded.Error()}));
  return loaded.Functions();
}
