#include "imaging/HeifReader.h"

#include <fcntl.h>
#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/Exceptions.h"
#include "base/FileHandle.h"
#include "base/MemoryBudget.h"
#include "base/StopRequest.h"
#include "imaging/HeifLibrary.h"
#include "imaging/ImagingTexts.h"
#include "imaging/JpegMarkers.h"
#include "imaging/PictureTooLarge.h"

namespace {

// libheif reads through these, by position, from the picture file. An
// exception of ours is kept and raised once libheif has returned.
struct TReaderState {
  TPictureSource* Source;
  std::exception_ptr Raised;
};

extern "C" {
static int64_t Position(void* user) {
  return static_cast<int64_t>(static_cast<TReaderState*>(user)->Source->Position());
}

static int Read(void* data, size_t size, void* user) {
  auto* state = static_cast<TReaderState*>(user);
  try {
    return state->Source->ReadExactly(data, size) ? 0 : -1;
  } catch (...) {
    state->Raised = std::current_exception();
    return -1;
  }
}

static int Seek(int64_t position, void* user) {
  auto* state = static_cast<TReaderState*>(user);
  if (position < 0 || static_cast<uint64_t>(position) > state->Source->Size()) return -1;
  state->Source->Seek(static_cast<uint64_t>(position));
  return 0;
}

static heif_reader_grow_status WaitForFileSize(int64_t size, void* user) {
  const auto* state = static_cast<TReaderState*>(user);
  return size >= 0 && static_cast<uint64_t>(size) <= state->Source->Size() ? heif_reader_grow_status_size_reached
                                                                           : heif_reader_grow_status_size_beyond_eof;
}
}  // extern "C"

constexpr heif_reader Reader{1, Position, Read, Seek, WaitForFileSize};

// A photo's EXIF and XMP are some kilobytes; more is not worth reading.
constexpr std::size_t MetadataLimit = 4 * 1024 * 1024;

// A HEIF EXIF block starts with the distance from its end to the TIFF
// structure, which may follow the signature a JPEG segment has.
std::vector<std::uint8_t> ExifStructureOf(const std::vector<std::uint8_t>& block) {
  if (block.size() < 4) return {};
  const std::uint64_t skip =
      std::uint64_t{block[0]} << 24 | std::uint64_t{block[1]} << 16 | std::uint64_t{block[2]} << 8 | block[3];
  if (skip > block.size() - 4) return {};
  return std::vector<std::uint8_t>(block.begin() + 4 + static_cast<std::ptrdiff_t>(skip), block.end());
}

struct TContextFree {
  void operator()(heif_context* context) const { Heif().ContextFree(context); }
};
struct THandleRelease {
  void operator()(heif_image_handle* handle) const { Heif().HandleRelease(handle); }
};
struct TImageRelease {
  void operator()(heif_image* image) const { Heif().ImageRelease(image); }
};
struct TOptionsFree {
  void operator()(heif_decoding_options* options) const { Heif().DecodingOptionsFree(options); }
};

class THeifFile {
public:
  explicit THeifFile(TPictureSource& source) : FState{&source, {}}, FContext(Heif().ContextAlloc()) {
    if (!FContext) throw EInvalidGraphic(std::string(MessageTexts::SImageOutOfMemory));
    // The album decodes a picture on each core already.
    Heif().ContextSetMaxDecodingThreads(FContext.get(), 0);
    Check(Heif().ContextReadFromReader(FContext.get(), &Reader, &FState, nullptr));
    heif_image_handle* handle = nullptr;
    Check(Heif().ContextGetPrimaryImageHandle(FContext.get(), &handle));
    FHandle.reset(handle);
  }

  int Width() const { return Heif().HandleWidth(FHandle.get()); }
  int Height() const { return Heif().HandleHeight(FHandle.get()); }
  bool HasAlpha() const { return Heif().HandleHasAlpha(FHandle.get()) != 0; }

  // Its ICC colour profile, when it has one beside or instead of an nclx
  // description (which is no profile to carry).
  std::vector<std::uint8_t> Profile() const {
    std::vector<std::uint8_t> profile(Heif().HandleProfileSize(FHandle.get()));
    if (profile.empty() || profile.size() > MetadataLimit ||
        Heif().HandleProfile(FHandle.get(), profile.data()).code != heif_error_Ok)
      return {};
    return profile;
  }

  // The first metadata block of the type (and content type, when given) as
  // stored; empty when there is none or it is beyond reason.
  std::vector<std::uint8_t> Metadata(const char* type, std::string_view contentType = {}) const {
    const int count = Heif().HandleMetadataCount(FHandle.get(), type);
    std::vector<heif_item_id> ids(static_cast<std::size_t>(std::max(count, 0)));
    Heif().HandleMetadataIds(FHandle.get(), type, ids.data(), count);
    for (const heif_item_id id : ids) {
      const char* content = Heif().HandleMetadataContentType(FHandle.get(), id);
      if (!contentType.empty() && (content == nullptr || content != contentType)) continue;
      const std::size_t size = Heif().HandleMetadataSize(FHandle.get(), id);
      if (size == 0 || size > MetadataLimit) continue;
      std::vector<std::uint8_t> block(size);
      if (Heif().HandleMetadata(FHandle.get(), id, block.data()).code == heif_error_Ok) return block;
    }
    return {};
  }

  // The whole image, upright, as 8-bit interleaved RGB or RGBA.
  std::unique_ptr<heif_image, TImageRelease> Decode() {
    const std::unique_ptr<heif_decoding_options, TOptionsFree> options(Heif().DecodingOptionsAlloc());
    heif_image* image = nullptr;
    Check(Heif().DecodeImage(FHandle.get(), &image, heif_colorspace_RGB,
                             HasAlpha() ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get()));
    return std::unique_ptr<heif_image, TImageRelease>(image);
  }

  void Check(const heif_error& error) const {
    if (FState.Raised) std::rethrow_exception(FState.Raised);
    if (error.code != heif_error_Ok)
      throw EInvalidGraphic(Format(MessageTexts::SHEIFDamaged, {error.message ? error.message : "unknown error"}));
  }

private:
  TReaderState FState;
  std::unique_ptr<heif_context, TContextFree> FContext;
  std::unique_ptr<heif_image_handle, THandleRelease> FHandle;
};

// What libheif holds while it decodes (measured: some 7 bytes a pixel for
// the decoder's picture, its planes and the interleaved image it converts
// them into; 8 with transparency). Afterwards the interleaved image and the
// reduced one, at most as large, hold less.
std::size_t DecodeBytes(int width, int height, bool alpha) {
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  return pixels * (alpha ? 8 : 7);
}

TRaster ReduceInterleaved(const heif_image* image, int maxSide, bool alpha) {
  const int width = Heif().ImageWidth(image, heif_channel_interleaved);
  const int height = Heif().ImageHeight(image, heif_channel_interleaved);
  const TPictureSize result = FitInBox(width, height, maxSide, maxSide);
  int stride = 0;
  const std::uint8_t* plane = Heif().ImagePlane(image, heif_channel_interleaved, &stride);
  if (!plane || width <= 0 || height <= 0) throw EInvalidGraphic(Format(MessageTexts::SHEIFDamaged, {"no image"}));
  TBoxReducer reducer({width, height}, result, 3);
  std::vector<std::uint8_t> rgb(alpha ? static_cast<std::size_t>(width) * 3 : 0);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = plane + static_cast<std::ptrdiff_t>(stride) * y;
    if (alpha) {
      CompositeOntoWhite(row, rgb.data(), width);
      row = rgb.data();
    }
    reducer.AddRow(row);
  }
  return reducer.Take();
}

// A decode that runs on a thread of its own, since libheif cannot be told to
// stop: a stop request then need not wait for it. The job holds everything
// the decode touches (its own handle on the file, the reader, libheif's
// context, the memory reserved), shared with that thread, so that a worker
// that stops may leave it; the thread frees it all once libheif returns. The
// decode writes no file. The members go in reverse order: the image and
// libheif's context before the memory reserved for them is given back.
struct THeifJob {
  explicit THeifJob(int handle) : File(DuplicateHandle(handle)), Source(File.Get()), Heif(Source) {}

  static int DuplicateHandle(int handle) {
    const int duplicate = fcntl(handle, F_DUPFD_CLOEXEC, 0);
    if (duplicate < 0) {
      const int error = errno;
      throw EReadError(std::string(MessageTexts::SReadError), error);
    }
    return duplicate;
  }

  TFileHandle File;
  TPictureSource Source;
  TMemoryBudget::TReservation Memory;
  THeifFile Heif;
  std::unique_ptr<heif_image, TImageRelease> Image;
};

std::future<void> DecodeOnItsOwnThread(const std::shared_ptr<THeifJob>& job) {
  std::promise<void> done;
  std::future<void> decoded = done.get_future();
  std::thread([job, done = std::move(done)]() mutable {
    // Named, so that it shows as what it is among the workers (top -H).
    pthread_setname_np(pthread_self(), "heif decode");
    try {
      job->Image = job->Heif.Decode();
      done.set_value();
    } catch (...) {
      done.set_exception(std::current_exception());
    }
  }).detach();
  return decoded;
}

// Raises EStopped as soon as a stop is requested, the decode left running.
void WaitUnlessStopped(const std::future<void>& decoded) {
  while (decoded.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) CheckStop();
}

}  // namespace

TPictureSize ReadHeifSize(TPictureSource& source) {
  const THeifFile file(source);
  return {file.Width(), file.Height()};
}

TEmbeddedFacts ReadHeifFacts(TPictureSource& source) {
  const THeifFile file(source);
  TEmbeddedFacts facts;
  facts.Width = file.Width();
  facts.Height = file.Height();
  facts.Upright = true;
  facts.Exif = ExifStructureOf(file.Metadata("Exif"));
  const std::vector<std::uint8_t> xmp = file.Metadata("mime", "application/rdf+xml");
  facts.Xmp.assign(xmp.begin(), xmp.end());
  return facts;
}

TDecodedPicture ReadHeif(TPictureSource& source, const TDecodeRequest& request) {
  const auto job = std::make_shared<THeifJob>(source.Handle());
  const int width = job->Heif.Width(), height = job->Heif.Height();
  CheckPictureSize(width, height);
  job->Memory = ReserveForDecode(DecodeBytes(width, height, job->Heif.HasAlpha()), width, height);
  std::future<void> decoded = DecodeOnItsOwnThread(job);
  WaitUnlessStopped(decoded);
  decoded.get();
  TDecodedPicture picture;
  picture.StoredWidth = width;
  picture.StoredHeight = height;
  picture.Raster = ReduceInterleaved(job->Image.get(), request.MaxSide, job->Heif.HasAlpha());
  picture.Memory = std::move(job->Memory);
  // The picture stands upright by its own boxes: the EXIF orientation the
  // copy carries is set to 1 with the rest of its metadata.
  picture.Markers = MarkersOfMetadata(job->Heif.Profile(), ExifStructureOf(job->Heif.Metadata("Exif")),
                                      job->Heif.Metadata("mime", "application/rdf+xml"));
  return picture;
}
