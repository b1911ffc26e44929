/*
 * Composes the frozen monitor copies into one opaque picture of the desktop area. It allocates an
 * aligned buffer, places each copy at its monitor's offset from the area's corner and clips it to
 * the picture. The buffer is filled black only when the copies leave gaps, and then each visible
 * part is converted from RGBA to BGRX. Where copies overlap, the one placed later overwrites the
 * earlier one.
 */
#include "capture/frozen_picture.h"

#include <sys/mman.h>

#include <QRect>
#include <QRegion>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/bgrx_pixels.h"

namespace orvo::capture {

namespace {

// 2 MiB.
constexpr std::size_t huge_page = std::size_t{2} << 20;

// A picture is made at every opening and dropped at its close. Its 33 MB at 4K, faulted in
// 4 KiB pages, cost ~100 ms before the window can paint; in 2 MiB pages a few milliseconds.
QImage opaque_picture(int width, int height) {
  const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
  // aligned_alloc needs a size that is a multiple of the alignment. At 3840 x 2160, 33,177,600
  // bytes is 15.8 huge pages, so it rounds up to 16 of them, which is 33,554,432 bytes.
  const std::size_t rounded = (bytes + huge_page - 1) / huge_page * huge_page;
  void* pixels = std::aligned_alloc(huge_page, rounded);
  // No memory for it: the overlay opens without its picture, as every failure there is absorbed.
  if (!pixels) return QImage();
  // Only advice to the kernel; its result is not checked.
  madvise(pixels, rounded, MADV_HUGEPAGE);
  // The QImage owns the buffer and releases it with std::free; each row is exactly width * 4
  // bytes.
  return QImage(static_cast<uchar*>(pixels), width, height, qsizetype(width) * 4, QImage::Format_RGB32, std::free,
                pixels);
}

}  // namespace

QImage frozen_picture(const FrozenFrame& frame, const DesktopRect& area) {
  QImage picture = opaque_picture(area.width, area.height);
  if (picture.isNull()) return picture;
  const QRect whole = picture.rect();
  QRegion covered;
  std::vector<std::pair<const platform::RgbaImage*, QRect>> placed;
  if (frame.monitors) {
    for (const auto& [id, copy] : frame.copies) {
      // Failed copies are skipped, so their area stays black.
      if (!copy || !*copy) continue;
      for (const platform::Monitor& monitor : *frame.monitors) {
        if (monitor.id != id) continue;
        const platform::RgbaImage& image = **copy;
        // For example, a monitor at x = -1920 with area.left = -1920 lands at column 0.
        const QRect at(wrapping_difference(monitor.x.value_or(0), area.left),
                       wrapping_difference(monitor.y.value_or(0), area.top), int(image.width), int(image.height));
        const QRect shown = at & whole;
        // A copy lying wholly outside the picture is not placed and does not count as covering it.
        if (shown.isEmpty()) continue;
        covered += shown;
        placed.emplace_back(&image, at);
      }
    }
  }
  // When the copies cover every pixel, the fill is skipped because every pixel is overwritten
  // below.
  if (covered != QRegion(whole)) picture.fill(Qt::black);
  uchar* const bits = picture.bits();
  for (const auto& [image, at] : placed) {
    const QRect shown = at & whole;
    // Starts at the first visible pixel of the copy, past any rows and columns clipped off at the
    // top and left.
    const auto* from = image->pixels.data() + (std::size_t(shown.top() - at.top()) * image->width +
                                               std::size_t(shown.left() - at.left())) * 4;
    // When the visible part, the copy and the picture share one width, the rows are contiguous on
    // both sides, so one call converts the whole block.
    if (shown.width() == whole.width() && int(image->width) == whole.width()) {
      platform::rgba_to_bgrx(from, bits + std::size_t(shown.top()) * whole.width() * 4, std::size_t(shown.width()) * shown.height());
      continue;
    }
    // Otherwise rows are converted one at a time, with a source stride of image->width * 4 and a
    // destination stride of whole.width() * 4.
    for (int row = 0; row < shown.height(); ++row) {
      platform::rgba_to_bgrx(from + std::size_t(row) * image->width * 4,
                             bits + (std::size_t(shown.top() + row) * whole.width() + std::size_t(shown.left())) * 4,
                             std::size_t(shown.width()));
    }
  }
  return picture;
}

}  // namespace orvo::capture
