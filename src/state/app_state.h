#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "state/locked.h"

namespace orvo {

// A capture rectangle in physical pixels, relative to the top-left corner of the union of
// all monitors. Stored as received; clamping happens only in the capture.
struct Region {
  int32_t x = 0;
  int32_t y = 0;
  uint32_t w = 0;
  uint32_t h = 0;
  friend bool operator==(const Region&, const Region&) = default;
};

// The latest capture as standard base64 text of a PNG. Shared, not copied: a 4K capture's
// text is several megabytes and is read on every pull.
using CaptureText = std::shared_ptr<const std::string>;

// The application's shared state. Never hold two of these locks at once.
struct AppState {
  Locked<CaptureText> pending_capture{nullptr};
  Locked<std::optional<Region>> last_region{std::nullopt};
  Locked<bool> snap_to_claude{false};
};

using SharedAppState = std::shared_ptr<AppState>;

}  // namespace orvo
