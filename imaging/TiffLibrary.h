#pragma once
// libtiff's functions as the decoder uses them, bound when the first TIFF
// picture is met: libtiff brings five compression libraries of its own,
// which a run without TIFF pictures need not load.
#include <tiffio.h>

struct TTiffLibrary {
  decltype(TIFFOpenOptionsAlloc)* OpenOptionsAlloc;
  decltype(TIFFOpenOptionsFree)* OpenOptionsFree;
  decltype(TIFFOpenOptionsSetErrorHandlerExtR)* OpenOptionsSetErrorHandler;
  decltype(TIFFOpenOptionsSetWarningHandlerExtR)* OpenOptionsSetWarningHandler;
  decltype(TIFFOpenOptionsSetMaxSingleMemAlloc)* OpenOptionsSetMaxSingleMemAlloc;
  decltype(TIFFClientOpenExt)* ClientOpen;
  decltype(TIFFClose)* Close;
  decltype(TIFFGetField)* GetField;
  decltype(TIFFGetFieldDefaulted)* GetFieldDefaulted;
  decltype(TIFFIsTiled)* IsTiled;
  decltype(TIFFReadEXIFDirectory)* ReadExifDirectory;
  decltype(TIFFRGBAImageOK)* RGBAImageOK;
  decltype(TIFFRGBAImageBegin)* RGBAImageBegin;
  decltype(TIFFRGBAImageGet)* RGBAImageGet;
  decltype(TIFFRGBAImageEnd)* RGBAImageEnd;
};

// The library, loaded and bound on the first call (from any thread); raises
// EInvalidGraphic, with the loader's words, where libtiff cannot be loaded.
const TTiffLibrary& Tiff();
