#pragma once
// libheif's functions as the decoder uses them, bound when the first HEIF
// picture is met. Loading libheif loads its HEVC and AV1 codecs too (some
// megabytes, and about four milliseconds of every start), which a run of
// JPEGs never needs.
#include <libheif/heif.h>

struct THeifLibrary {
  decltype(heif_context_alloc)* ContextAlloc;
  decltype(heif_context_free)* ContextFree;
  decltype(heif_context_set_max_decoding_threads)* ContextSetMaxDecodingThreads;
  decltype(heif_context_read_from_reader)* ContextReadFromReader;
  decltype(heif_context_get_primary_image_handle)* ContextGetPrimaryImageHandle;
  decltype(heif_image_handle_release)* HandleRelease;
  decltype(heif_image_handle_get_width)* HandleWidth;
  decltype(heif_image_handle_get_height)* HandleHeight;
  decltype(heif_image_handle_has_alpha_channel)* HandleHasAlpha;
  decltype(heif_image_handle_get_raw_color_profile_size)* HandleProfileSize;
  decltype(heif_image_handle_get_raw_color_profile)* HandleProfile;
  decltype(heif_image_handle_get_number_of_metadata_blocks)* HandleMetadataCount;
  decltype(heif_image_handle_get_list_of_metadata_block_IDs)* HandleMetadataIds;
  decltype(heif_image_handle_get_metadata_content_type)* HandleMetadataContentType;
  decltype(heif_image_handle_get_metadata_size)* HandleMetadataSize;
  decltype(heif_image_handle_get_metadata)* HandleMetadata;
  decltype(heif_decoding_options_alloc)* DecodingOptionsAlloc;
  decltype(heif_decoding_options_free)* DecodingOptionsFree;
  decltype(heif_decode_image)* DecodeImage;
  decltype(heif_image_release)* ImageRelease;
  decltype(heif_image_get_width)* ImageWidth;
  decltype(heif_image_get_height)* ImageHeight;
  decltype(heif_image_get_plane_readonly)* ImagePlane;
};

// The library, loaded and bound on the first call (from any thread); raises
// EInvalidGraphic, with the loader's words, where libheif cannot be loaded.
const THeifLibrary& Heif();
