// Writes the capture benchmark's realistic desktop (windows, text, photos) as a binary PPM
// of the given size, for the user-felt benchmark's captures to show.
//   orvo-desktop-picture WIDTH HEIGHT FILE.ppm
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "desktop_image.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QImage picture = orvo::bench::make_desktop_image(std::atoi(argv[1]), std::atoi(argv[2])).convertToFormat(QImage::Format_RGB888);
  std::FILE* file = std::fopen(argv[3], "wb");
  if (file == nullptr) return 1;
  std::fprintf(file, "P6\n%d %d\n255\n", picture.width(), picture.height());
  for (int y = 0; y < picture.height(); ++y) std::fwrite(picture.constScanLine(y), 3, size_t(picture.width()), file);
  return std::fclose(file) == 0 ? 0 : 1;
}
