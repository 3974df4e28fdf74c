// The JPEG preview bench program.
//   bench_jpeg_preview make FILE WIDTH HEIGHT   writes a photo-like JPEG
//   bench_jpeg_preview preview FILE WIDTH HEIGHT  loads FILE as TJPEGImage and
//       draws it stretched into a box of WIDTH x HEIGHT, as the wizard's
//       preview does. Prints the seconds this took (measured inside the
//       program: in the wizard the program has long been running), then the
//       sizes and a checksum of the box's pixels.
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

#include "base/Exceptions.h"
#include "toolkit/graphics/JPEGImage.h"

namespace {

// Gradients, a few soft shapes and fine grain: compresses about like a photo
// (some 2 to 3 bits per pixel at quality 90).
QImage PhotoLikeImage(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  std::mt19937 random(42);
  std::uniform_int_distribution<int> grain(-24, 24);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    const double v = double(y) / height;
    for (int x = 0; x < width; ++x) {
      const double u = double(x) / width;
      const double wave = 40 * std::sin(u * 37 + std::sin(v * 11) * 3) * std::cos(v * 23 + u * 5);
      const int n = grain(random);
      row[x] = qRgb(std::clamp(int(120 + 90 * u + wave) + n, 0, 255), std::clamp(int(100 + 80 * v - wave) + n, 0, 255),
                    std::clamp(int(140 + 60 * std::sin(u * 9 + v * 7) + wave / 2) + n, 0, 255));
    }
  }
  return image;
}

int Make(const char* file, int width, int height) {
  if (!PhotoLikeImage(width, height).save(QString::fromLocal8Bit(file), "JPEG", 90)) {
    std::fprintf(stderr, "cannot write %s\n", file);
    return 1;
  }
  return 0;
}

int Preview(const char* file, int width, int height) {
  const auto start = std::chrono::steady_clock::now();
  TJPEGImage jpeg;
  jpeg.LoadFromFile(file);
  const QImage box = jpeg.ImageForSize(width, height).scaled(width, height, Qt::IgnoreAspectRatio);
  const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
  std::uint64_t sum = 0;
  for (int y = 0; y < box.height(); ++y)
    for (int x = 0; x < box.width(); ++x) sum += box.pixel(x, y) & 0xFFFFFF;
  std::printf("%.6f\n%dx%d from %dx%d, checksum %llu\n", seconds.count(), box.width(), box.height(), jpeg.Width(),
              jpeg.Height(), static_cast<unsigned long long>(sum));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 || (std::strcmp(argv[1], "make") != 0 && std::strcmp(argv[1], "preview") != 0)) {
    std::fprintf(stderr, "usage: %s make|preview FILE WIDTH HEIGHT\n", argv[0]);
    return 2;
  }
  try {
    const int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
    return std::strcmp(argv[1], "make") == 0 ? Make(argv[2], width, height) : Preview(argv[2], width, height);
  } catch (const Exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
