#include "imaging/ExifData.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr std::size_t SignatureBytes = 6;
constexpr std::uint8_t Signature[SignatureBytes] = {'E', 'x', 'i', 'f', 0, 0};

enum TTag : std::uint16_t {
  Orientation = 0x0112,
  ExifDirectory = 0x8769,
  PixelXDimension = 0xA002,
  PixelYDimension = 0xA003,
};
enum TType : std::uint16_t { ShortType = 3, LongType = 4 };

// The tags a sanitised copy keeps, each in its directory. Every other tag
// goes, among them GPS (0x8825), MakerNote (0x927C), UserComment (0x9286),
// ImageUniqueID (0xA420), CameraOwnerName (0xA430), BodySerialNumber (0xA431),
// LensSerialNumber (0xA435) and the interoperability directory (0xA005).
constexpr std::uint16_t KeptMainTags[] = {
    0x010F,  // Make
    0x0110,  // Model
    0x011A,  // XResolution
    0x011B,  // YResolution
    0x0128,  // ResolutionUnit
    0x0131,  // Software
    0x0132,  // DateTime
    0x013B,  // Artist
    0x8298,  // Copyright
};
constexpr std::uint16_t KeptExifTags[] = {
    0x829A, 0x829D,                  // ExposureTime, FNumber
    0x8822, 0x8827, 0x8830, 0x8832,  // ExposureProgram, ISO, SensitivityType, RecommendedExposureIndex
    0x9000, 0x9003, 0x9004,          // ExifVersion, DateTimeOriginal, DateTimeDigitized
    0x9010, 0x9011, 0x9012,          // OffsetTime, OffsetTimeOriginal, OffsetTimeDigitized
    0x9201, 0x9202, 0x9203, 0x9204,  // ShutterSpeed, Aperture, Brightness, ExposureBias
    0x9205, 0x9207, 0x9208, 0x9209,  // MaxAperture, MeteringMode, LightSource, Flash
    0x920A,                          // FocalLength
    0x9290, 0x9291, 0x9292,          // SubSecTime, SubSecTimeOriginal, SubSecTimeDigitized
    0xA000, 0xA001,                  // FlashpixVersion, ColorSpace
    0xA401, 0xA402, 0xA403, 0xA404,  // CustomRendered, ExposureMode, WhiteBalance, DigitalZoomRatio
    0xA405, 0xA406, 0xA408, 0xA409,  // FocalLengthIn35mmFilm, SceneCaptureType, Contrast, Saturation
    0xA40A,                          // Sharpness
    0xA432, 0xA433, 0xA434,          // LensSpecification, LensMake, LensModel
};

std::size_t TypeBytes(std::uint16_t type) {
  switch (type) {
    case 1:
    case 2:
    case 6:
    case 7: return 1;
    case 3:
    case 8: return 2;
    case 4:
    case 9:
    case 11: return 4;
    case 5:
    case 10:
    case 12: return 8;
    default: return 0;
  }
}

// The TIFF structure after the signature, read with bounds checks.
class TTiffReader {
public:
  explicit TTiffReader(std::span<const std::uint8_t> tiff) : FData(tiff) {
    if (tiff.size() < 8) return;
    FBigEndian = tiff[0] == 'M' && tiff[1] == 'M';
    FValid = (FBigEndian || (tiff[0] == 'I' && tiff[1] == 'I')) && U16(2) == 42;
  }
  bool Valid() const { return FValid; }
  bool BigEndian() const { return FBigEndian; }
  std::size_t Size() const { return FData.size(); }
  bool Has(std::size_t offset, std::size_t count) const {
    return offset <= FData.size() && count <= FData.size() - offset;
  }
  const std::uint8_t* At(std::size_t offset) const { return FData.data() + offset; }
  std::uint16_t U16(std::size_t offset) const {
    const unsigned a = FData[offset], b = FData[offset + 1];
    return static_cast<std::uint16_t>(FBigEndian ? a << 8 | b : b << 8 | a);
  }
  std::uint32_t U32(std::size_t offset) const {
    const std::uint32_t first = U16(offset), second = U16(offset + 2);
    return FBigEndian ? first << 16 | second : second << 16 | first;
  }
  // The number of entries of the directory at `offset`, 0 when it does not fit.
  std::size_t EntryCount(std::size_t offset) const {
    if (!Has(offset, 2)) return 0;
    const std::size_t count = U16(offset);
    return Has(offset + 2, count * 12) ? count : 0;
  }

private:
  std::span<const std::uint8_t> FData;
  bool FBigEndian = false;
  bool FValid = false;
};

// One directory entry as read: tag, type, count and its value's bytes.
struct TEntry {
  std::uint16_t Tag;
  std::uint16_t Type;
  std::uint32_t Count;
  std::vector<std::uint8_t> Value;
};

bool Contains(std::span<const std::uint16_t> tags, std::uint16_t tag) {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// The tags a directory keeps: those of the sanitised list, and for a picture
// whose pixels stay as they are, those that describe them.
struct TKeptTags {
  std::span<const std::uint16_t> Listed;
  std::span<const std::uint16_t> Extra;
  bool Keeps(std::uint16_t tag) const { return Contains(Listed, tag) || Contains(Extra, tag); }
};

// The entries of the directory at `offset` whose tags are kept and whose
// values lie inside the data.
std::vector<TEntry> KeptEntries(const TTiffReader& in, std::size_t offset, const TKeptTags& kept) {
  std::vector<TEntry> entries;
  const std::size_t count = in.EntryCount(offset);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = offset + 2 + 12 * i;
    const std::uint16_t tag = in.U16(entry), type = in.U16(entry + 2);
    const std::uint32_t values = in.U32(entry + 4);
    const std::size_t bytes = TypeBytes(type) * values;
    if (!kept.Keeps(tag) || TypeBytes(type) == 0 || values > in.Size()) continue;
    const std::size_t at = bytes <= 4 ? entry + 8 : in.U32(entry + 8);
    if (!in.Has(at, bytes)) continue;
    entries.push_back({tag, type, values, std::vector<std::uint8_t>(in.At(at), in.At(at) + bytes)});
  }
  return entries;
}

// The offset of the directory a pointer tag of the directory at `offset`
// names; 0 when there is none.
std::size_t PointedDirectory(const TTiffReader& in, std::size_t offset, std::uint16_t pointerTag) {
  const std::size_t count = in.EntryCount(offset);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = offset + 2 + 12 * i;
    if (in.U16(entry) == pointerTag && in.U32(entry + 4) == 1) return in.U32(entry + 8);
  }
  return 0;
}

// Writes a TIFF structure in the byte order of the one it was read from.
class TTiffWriter {
public:
  explicit TTiffWriter(bool bigEndian) : FBigEndian(bigEndian) {
    FOut.assign(std::begin(Signature), std::end(Signature));
    const std::uint8_t order = bigEndian ? 'M' : 'I';
    FOut.push_back(order);
    FOut.push_back(order);
    AddU16(42);
    AddU32(8);
  }

  // Appends a directory with its values after it; returns the offset of the
  // entry with `patchTag` (to fill in later), or 0.
  std::size_t AddDirectory(std::vector<TEntry> entries, std::uint16_t patchTag = 0) {
    std::sort(entries.begin(), entries.end(), [](const TEntry& a, const TEntry& b) { return a.Tag < b.Tag; });
    const std::size_t start = Offset();
    std::size_t valuesAt = start + 2 + 12 * entries.size() + 4;
    AddU16(static_cast<std::uint16_t>(entries.size()));
    std::size_t patch = 0;
    std::vector<const TEntry*> outside;
    for (const TEntry& entry : entries) {
      if (entry.Tag == patchTag) patch = Offset();
      AddU16(entry.Tag);
      AddU16(entry.Type);
      AddU32(entry.Count);
      if (entry.Value.size() <= 4) {
        FOut.insert(FOut.end(), entry.Value.begin(), entry.Value.end());
        FOut.insert(FOut.end(), 4 - entry.Value.size(), 0);
      } else {
        AddU32(static_cast<std::uint32_t>(valuesAt));
        valuesAt += (entry.Value.size() + 1) & ~std::size_t{1};
        outside.push_back(&entry);
      }
    }
    AddU32(0);  // no next directory: the original's thumbnail (IFD1) is not carried
    for (const TEntry* entry : outside) {
      FOut.insert(FOut.end(), entry->Value.begin(), entry->Value.end());
      if (entry->Value.size() % 2 != 0) FOut.push_back(0);
    }
    return patch;
  }

  void PatchU32(std::size_t at, std::uint32_t value) {
    const auto bytes = Bytes(value, 4);
    std::copy(bytes.begin(), bytes.end(), FOut.begin() + static_cast<std::ptrdiff_t>(at));
  }
  std::size_t Offset() const { return FOut.size() - SignatureBytes; }
  std::vector<std::uint8_t> Take() { return std::move(FOut); }

  TEntry Short(std::uint16_t tag, std::uint16_t value) const { return {tag, ShortType, 1, Bytes(value, 2)}; }
  TEntry Long(std::uint16_t tag, std::uint32_t value) const { return {tag, LongType, 1, Bytes(value, 4)}; }

private:
  std::vector<std::uint8_t> Bytes(std::uint32_t value, int count) const {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      const int shift = FBigEndian ? 8 * (count - 1 - i) : 8 * i;
      bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> shift);
    }
    return bytes;
  }
  void AddU16(std::uint16_t value) {
    const auto bytes = Bytes(value, 2);
    FOut.insert(FOut.end(), bytes.begin(), bytes.end());
  }
  void AddU32(std::uint32_t value) {
    const auto bytes = Bytes(value, 4);
    FOut.insert(FOut.end(), bytes.begin(), bytes.end());
  }

  bool FBigEndian;
  std::vector<std::uint8_t> FOut;
};

std::span<const std::uint8_t> TiffPart(std::span<const std::uint8_t> payload) {
  return IsExifPayload(payload) ? payload.subspan(SignatureBytes) : std::span<const std::uint8_t>();
}

// The place of the orientation's value in the TIFF data, 0 when it has none
// of the standard form (one SHORT).
std::size_t OrientationValueAt(const TTiffReader& in) {
  const std::size_t directory = in.U32(4);
  const std::size_t count = in.EntryCount(directory);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = directory + 2 + 12 * i;
    if (in.U16(entry) != Orientation) continue;
    return in.U16(entry + 2) == ShortType && in.U32(entry + 4) == 1 ? entry + 8 : 0;
  }
  return 0;
}

}  // namespace

bool IsExifPayload(std::span<const std::uint8_t> payload) {
  return payload.size() >= SignatureBytes && std::memcmp(payload.data(), Signature, SignatureBytes) == 0;
}

int ReadExifOrientation(std::span<const std::uint8_t> payload) {
  const TTiffReader in(TiffPart(payload));
  if (!in.Valid()) return 1;
  const std::size_t at = OrientationValueAt(in);
  if (at == 0) return 1;
  const int orientation = in.U16(at);
  return orientation >= 1 && orientation <= 8 ? orientation : 1;
}

std::vector<std::uint8_t> ExifWithUprightOrientation(std::span<const std::uint8_t> payload) {
  std::vector<std::uint8_t> copy(payload.begin(), payload.end());
  const TTiffReader in(TiffPart(payload));
  if (!in.Valid()) return copy;
  const std::size_t at = OrientationValueAt(in);
  if (at == 0) return copy;
  std::uint8_t* value = copy.data() + SignatureBytes + at;
  value[0] = in.BigEndian() ? 0 : 1;
  value[1] = in.BigEndian() ? 1 : 0;
  return copy;
}

namespace {

constexpr std::uint16_t StoredMainTags[] = {Orientation};
constexpr std::uint16_t StoredExifTags[] = {PixelXDimension, PixelYDimension};
constexpr std::uint16_t GpsDirectory = 0x8825;

struct TPictureDimensions {
  int Width;
  int Height;
};

// The kept tags written anew in the original's byte order; `copy` adds the
// copy's orientation and size, which replace the original's.
std::vector<std::uint8_t> Rebuilt(const TTiffReader& in, const TKeptTags& mainTags, const TKeptTags& exifTags,
                                  const std::optional<TPictureDimensions>& copy) {
  const std::size_t mainDirectory = in.U32(4);
  if (in.EntryCount(mainDirectory) == 0) return {};
  std::vector<TEntry> main = KeptEntries(in, mainDirectory, mainTags);
  const std::size_t exifDirectory = PointedDirectory(in, mainDirectory, ExifDirectory);
  std::vector<TEntry> exif = exifDirectory != 0 ? KeptEntries(in, exifDirectory, exifTags) : std::vector<TEntry>();

  TTiffWriter out(in.BigEndian());
  if (copy) main.push_back(out.Short(Orientation, 1));
  if (!exif.empty()) {
    if (copy) {
      exif.push_back(out.Long(PixelXDimension, static_cast<std::uint32_t>(copy->Width)));
      exif.push_back(out.Long(PixelYDimension, static_cast<std::uint32_t>(copy->Height)));
    }
    main.push_back(out.Long(ExifDirectory, 0));
  }
  if (main.empty()) return {};
  const std::size_t pointer = out.AddDirectory(std::move(main), ExifDirectory);
  if (!exif.empty()) {
    out.PatchU32(SignatureBytes + pointer + 8, static_cast<std::uint32_t>(out.Offset()));
    out.AddDirectory(std::move(exif));
  }
  return out.Take();
}

bool HasTag(const TTiffReader& in, std::size_t directory, std::uint16_t tag) {
  const std::size_t count = in.EntryCount(directory);
  for (std::size_t i = 0; i < count; ++i)
    if (in.U16(directory + 2 + 12 * i) == tag) return true;
  return false;
}

}  // namespace

std::vector<std::uint8_t> SanitisedExif(std::span<const std::uint8_t> payload, int width, int height) {
  const TTiffReader in(TiffPart(payload));
  if (!in.Valid()) return {};
  return Rebuilt(in, {KeptMainTags, {}}, {KeptExifTags, {}}, TPictureDimensions{width, height});
}

std::vector<std::uint8_t> ExifWithoutLocation(std::span<const std::uint8_t> payload) {
  const TTiffReader in(TiffPart(payload));
  if (!in.Valid()) return {};
  return Rebuilt(in, {KeptMainTags, StoredMainTags}, {KeptExifTags, StoredExifTags}, std::nullopt);
}

TExifContents ReadExifContents(std::span<const std::uint8_t> payload) {
  TExifContents contents;
  const TTiffReader in(TiffPart(payload));
  if (!in.Valid()) return contents;
  const std::size_t main = in.U32(4);
  const std::size_t exif = PointedDirectory(in, main, ExifDirectory);
  contents.Location = HasTag(in, main, GpsDirectory);
  contents.Orientation = HasTag(in, main, Orientation);
  contents.Copyright = HasTag(in, main, 0x8298);
  contents.Camera = HasTag(in, main, 0x010F) || HasTag(in, main, 0x0110);
  contents.DateTaken = HasTag(in, main, 0x0132) || (exif != 0 && HasTag(in, exif, 0x9003));
  return contents;
}
