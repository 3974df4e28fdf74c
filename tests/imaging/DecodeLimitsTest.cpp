// The decoders' bounds: what a picture's decoding really holds is reserved
// first, a picture beyond what one picture may have is refused before it
// allocates, a progressive JPEG is read in at most 1000 scans, and a stop
// request ends a decoding from within the library.
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/StopRequest.h"
#include "imaging/PictureTooLarge.h"
#include "imaging/Thumbnailer.h"
#include "tests/imaging/ImagingFixtures.h"
#include "tests/imaging/MemoryFile.h"

namespace {

// A progressive JPEG of side x side pixels in four quadrants, its colours not
// subsampled (4:4:4), made row by row: flat colours make it small.
std::string LargeProgressiveJpeg(int side) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = info.image_height = static_cast<JDIMENSION>(side);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 75, TRUE);
  for (int c = 0; c < 3; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<JSAMPLE> top(static_cast<std::size_t>(side) * 3), bottom(top.size());
  for (int x = 0; x < side; ++x) {
    const TRgb upper = x < side / 2 ? Red : Green, lower = x < side / 2 ? Blue : Yellow;
    const std::size_t at = static_cast<std::size_t>(x) * 3;
    top[at] = upper.R, top[at + 1] = upper.G, top[at + 2] = upper.B;
    bottom[at] = lower.R, bottom[at + 1] = lower.G, bottom[at + 2] = lower.B;
  }
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = static_cast<int>(info.next_scanline) < side / 2 ? top.data() : bottom.data();
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<char*>(buffer), size);
  std::free(buffer);
  return bytes;
}

// A small progressive JPEG whose last scan is repeated until it has `scans`
// scans: each repeat is a valid scan that adds nothing.
std::string JpegWithScans(int scans) {
  const std::string jpeg = MakeJpeg(Quadrants(64, 64, Red, Green, Blue, Yellow), TJpegColour::Rgb, true);
  int count = 0;
  for (std::size_t at = jpeg.find("\xFF\xDA"); at != std::string::npos; at = jpeg.find("\xFF\xDA", at + 2)) ++count;
  const std::size_t last = jpeg.rfind("\xFF\xDA"), end = jpeg.size() - 2;
  std::string out = jpeg.substr(0, end);
  for (int i = count; i < scans; ++i) out += jpeg.substr(last, end - last);
  return out + "\xFF\xD9";
}

TEST(DecodeLimits, A10000By10000ProgressiveJpegOfFullColourDecodesAlone) {
  // Its coefficients take some 600 MiB, beyond the shared budget but within
  // what one picture may have.
  TMemoryFile source(LargeProgressiveJpeg(10000)), destination;
  ASSERT_EQ(WriteThumbnail(source.Handle(), destination.Handle(), 240), (TPictureSize{240, 240}));
  const TReadBack back = ReadBackJpeg(destination.Bytes());
  EXPECT_TRUE(Near(PixelAt(back.Pixels, 40, 40), Red, 12)) << Describe(PixelAt(back.Pixels, 40, 40));
  EXPECT_TRUE(Near(PixelAt(back.Pixels, 200, 200), Yellow, 12)) << Describe(PixelAt(back.Pixels, 200, 200));
}

// Refused before anything is allocated, as too large and not as damaged: a
// picture beyond what one picture may have, and one beyond the pixel limit.
TEST(DecodeLimits, APictureBeyondWhatOnePictureMayHaveIsRefusedAsTooLarge) {
  const struct {
    const char* What;
    std::string Bytes;
    const char* Message;
  } cases[] = {
      // 16384 x 16384 RGBA held whole is 1 GiB, and its row pointers besides.
      {"interlaced", InterlacedRgbaPngHeader(16384), "Picture is too large to decode in memory (16384 x 16384 pixels)"},
      // Some 289 million pixels, read a row at a time.
      {"beyond the pixel limit", RgbaPngHeader(17000, false), "Picture is too large (17000 x 17000 pixels)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TMemoryFile source(c.Bytes), destination;
    try {
      WriteThumbnail(source.Handle(), destination.Handle(), 240);
      ADD_FAILURE() << "decoded";
    } catch (const EPictureTooLarge& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
    EXPECT_EQ(destination.Bytes(), "");
  }
}

TEST(DecodeLimits, AProgressiveJpegIsReadInAtMost1000Scans) {
  const struct {
    int Scans;
    bool Decodes;
  } cases[] = {{900, true}, {1500, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Scans);
    TMemoryFile source(JpegWithScans(c.Scans)), destination;
    try {
      EXPECT_EQ(WriteThumbnail(source.Handle(), destination.Handle(), 32), (TPictureSize{32, 32}));
      EXPECT_TRUE(c.Decodes);
    } catch (const EJPEG& e) {
      EXPECT_FALSE(c.Decodes);
      EXPECT_EQ(e.Message(), "JPEG picture has more than 1000 scans");
    }
  }
}

// A stop request is seen by the library's progress (JPEG) and after every
// row (PNG), not only between files: the decoding raises EStopped. Each case
// runs in a child process, whose stop request stays its own.
TEST(DecodeLimits, AStopRequestEndsTheDecodingFromWithin) {
  const struct {
    const char* What;
    std::string Bytes;
  } cases[] = {
      {"many scans", JpegWithScans(900)},
      {"PNG", MakePng(Quadrants(300, 200, Red, Green, Blue, Yellow), 8)},
      {"large progressive JPEG", LargeProgressiveJpeg(2000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TMemoryFile source(c.Bytes), destination;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      RequestStop(SIGINT);
      try {
        WriteThumbnail(source.Handle(), destination.Handle(), 64);
        _exit(1);
      } catch (const EStopped& e) {
        _exit(e.Signal() == SIGINT ? 42 : 2);
      } catch (...) {
        _exit(3);
      }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 42);
    EXPECT_EQ(destination.Bytes(), "");
  }
}

}  // namespace
