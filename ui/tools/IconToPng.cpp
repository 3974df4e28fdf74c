// Writes the 32 x 32 picture of an icon file as PNG, for the desktop entry:
//   velumbra-icon-png MAINICON.ico velumbra.png
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s ICON PNG\n", argv[0]);
    return 2;
  }
  QImageReader reader(QString::fromLocal8Bit(argv[1]), "ico");
  const QImage image = reader.read();
  if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "%s: %s\n", argv[0], qPrintable(reader.errorString()));
    return 1;
  }
  return 0;
}
