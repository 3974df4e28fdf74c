#pragma once
/* The calling convention of NViewLib.dll, an optional outside picture library.
   It is looked for at start-up under that name through the system's library
   search (dlopen); when it loads and exports both functions below, the "jpg",
   "gif", "pcx" and "tga" extensions are registered for TExtraGraphic, which
   reads those files through it.

   Both functions use the C calling convention and C names. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A picture made by the library: Width x Height pixels of 32 bits, each
   0xAARRGGBB as a native-endian uint32_t, rows from the top, Stride bytes
   from the start of one row to the next (at least 4 * Width). The library
   allocates the bitmap and its pixels; the caller hands it back exactly once
   by calling its Release function, after which neither may be touched. */
typedef struct NViewLibBitmap {
  int32_t Width;
  int32_t Height;
  int32_t Stride;
  const uint8_t* Pixels;
  void (*Release)(struct NViewLibBitmap* bitmap);
} NViewLibBitmap;

/* Reads the picture file named by fileName (a path in the system's 8-bit
   encoding). Returns NULL when the file cannot be read or is not a picture
   the library knows. */
typedef NViewLibBitmap* (*NViewLibLoadFunction)(const char* fileName);

/* Chooses the language of the library's own texts by its English name
   ("English", "German", "French", ...). Returns nonzero when the library
   knows the language; an unknown one leaves the library's choice unchanged. */
typedef int (*NViewLibSetLanguageFunction)(const char* language);

#define NVIEWLIB_LIBRARY_NAME "NViewLib.dll"
#define NVIEWLIB_LOAD_NAME "NViewLibLoad"
#define NVIEWLIB_SET_LANGUAGE_NAME "NViewLibSetLanguage"

#ifdef __cplusplus
}
#endif
