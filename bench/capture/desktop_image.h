#pragma once

#include <QImage>

namespace orvo::bench {

// A realistic desktop of the given size (QImage::Format_RGB32).
QImage make_desktop_image(int width, int height);

}  // namespace orvo::bench
