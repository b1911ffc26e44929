#pragma once

#include "platform/screen_source.h"

namespace orvo::platform {

// Monitors from EnumDisplayMonitors and copies of them through GDI (BitBlt from the screen's
// device context, layered windows included). Every call runs per-monitor DPI aware, so
// positions, sizes and copies are in physical pixels whatever the process's own awareness;
// the thread's awareness is put back afterwards. Each copy is a fresh image, so nothing is
// shared between calls from several threads.
class GdiScreenSource final : public ScreenSource {
 public:
  Result<std::vector<Monitor>> list_monitors() override;
  Result<SharedImage> capture_monitor(const Monitor& monitor) override;
};

}  // namespace orvo::platform
