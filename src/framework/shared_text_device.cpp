/*
 * Serves a shared, unchanging string through QIODevice reads; the device is opened read-only when
 * made.
 */
#include "framework/shared_text_device.h"

#include <algorithm>
#include <cstring>

namespace orvo::framework {

// A null text reads as an empty one.
SharedTextDevice::SharedTextDevice(SharedText text, QObject* parent)
    : QIODevice(parent), text_(text ? std::move(text) : std::make_shared<const std::string>()) {
  open(QIODevice::ReadOnly);
}

qint64 SharedTextDevice::size() const { return static_cast<qint64>(text_->size()); }

qint64 SharedTextDevice::readData(char* data, qint64 most) {
  const qint64 at = pos();
  // Clamps to what remains: at position 10 of 12 bytes, a read of 5 copies 2; at or past the end,
  // 0.
  const qint64 count = std::max<qint64>(0, std::min(most, size() - at));
  std::memcpy(data, text_->data() + at, static_cast<std::size_t>(count));
  return count;
}

}  // namespace orvo::framework
