/*
 * Fills a table of libheif function pointers at run time and hands it to the HEIF decoder. Heif()
 * builds the table on its first call, with BindAll looking up each function by name, and later
 * calls return the same table. A caller gets either a fully bound table or an exception.
 */
#include "imaging/HeifLibrary.h"

#include <string>

#include "base/BoundLibrary.h"
#include "base/Exceptions.h"
#include "imaging/ImagingTexts.h"

namespace {

bool BindAll(TSharedLibrary& library, THeifLibrary& heif) {
  // The chain stops at the first name that fails, leaving the later pointers unbound. A new member
  // of THeifLibrary needs its own entry here; the compiler cannot check that the name in quotes
  // matches the pointer's type.
  return library.Bind("heif_context_alloc", heif.ContextAlloc) && library.Bind("heif_context_free", heif.ContextFree) &&
         library.Bind("heif_context_set_max_decoding_threads", heif.ContextSetMaxDecodingThreads) &&
         library.Bind("heif_context_read_from_reader", heif.ContextReadFromReader) &&
         library.Bind("heif_context_get_primary_image_handle", heif.ContextGetPrimaryImageHandle) &&
         library.Bind("heif_image_handle_release", heif.HandleRelease) &&
         library.Bind("heif_image_handle_get_width", heif.HandleWidth) &&
         library.Bind("heif_image_handle_get_height", heif.HandleHeight) &&
         library.Bind("heif_image_handle_has_alpha_channel", heif.HandleHasAlpha) &&
         library.Bind("heif_image_handle_get_raw_color_profile_size", heif.HandleProfileSize) &&
         library.Bind("heif_image_handle_get_raw_color_profile", heif.HandleProfile) &&
         library.Bind("heif_image_handle_get_number_of_metadata_blocks", heif.HandleMetadataCount) &&
         library.Bind("heif_image_handle_get_list_of_metadata_block_IDs", heif.HandleMetadataIds) &&
         library.Bind("heif_image_handle_get_metadata_content_type", heif.HandleMetadataContentType) &&
         library.Bind("heif_image_handle_get_metadata_size", heif.HandleMetadataSize) &&
         library.Bind("heif_image_handle_get_metadata", heif.HandleMetadata) &&
         library.Bind("heif_decoding_options_alloc", heif.DecodingOptionsAlloc) &&
         library.Bind("heif_decoding_options_free", heif.DecodingOptionsFree) &&
         library.Bind("heif_decode_image", heif.DecodeImage) && library.Bind("heif_image_release", heif.ImageRelease) &&
         library.Bind("heif_image_get_width", heif.ImageWidth) &&
         library.Bind("heif_image_get_height", heif.ImageHeight) &&
         library.Bind("heif_image_get_plane_readonly", heif.ImagePlane);
}

}  // namespace

const THeifLibrary& Heif() {
  // A local static is constructed once, and threads arriving meanwhile wait for it. An unbound
  // result is kept too, so later calls raise again without another attempt.
  static const TBoundLibrary<THeifLibrary> loaded(VELUMBRA_HEIF_SONAME, BindAll);
  if (!loaded.Bound()) throw EInvalidGraphic(Format(MessageTexts::SHEIFNotLoaded, {loaded.Error()}));
  return loaded.Functions();
}
