#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/screen_source.h"

namespace orvo::platform {

struct XcbScreenOptions {
  const char* display_name = nullptr;  // nullptr: $DISPLAY
  // Off: every copy travels in a GetImage reply, as it must when the server cannot attach
  // our memory (a remote display, a server in another IPC namespace).
  bool use_shared_memory = true;
};

// Monitors from RandR 1.5 (the monitor objects `xrandr --setmonitor` creates; the whole
// root window when the server has no RandR 1.5) and copies of the root window through
// MIT-SHM, a few rows at a time. The shared segment is kept between copies.
// Each copy's pixels are new, in 2 MiB pages where the system has them (a few milliseconds
// at 4K, against ~90 ms of page faults in 4 KiB pages).
// X11 reports every monitor value, so no value is ever unreadable here.
class XcbScreenSource final : public ScreenSource {
 public:
  static Result<std::unique_ptr<XcbScreenSource>> connect(XcbScreenOptions options = {});
  ~XcbScreenSource() override;

  XcbScreenSource(const XcbScreenSource&) = delete;
  XcbScreenSource& operator=(const XcbScreenSource&) = delete;

  Result<std::vector<Monitor>> list_monitors() override;
  Result<SharedImage> capture_monitor(const Monitor& monitor) override;

 private:
  struct Connection;
  struct SharedSegment;

  explicit XcbScreenSource(std::unique_ptr<Connection> connection);

  // False when this server cannot attach a shared segment.
  Result<bool> copy_through_segment(const Monitor& monitor, RgbaImage& into);
  Status copy_through_reply(const Monitor& monitor, std::size_t bytes, RgbaImage& into);

  std::mutex mutex_;
  std::unique_ptr<Connection> connection_;
  std::unique_ptr<SharedSegment> segment_;
};

}  // namespace orvo::platform
