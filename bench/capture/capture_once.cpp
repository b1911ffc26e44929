// One whole capture as a process of its own, for the like-with-like figure beside the common
// tools: starts, copies the whole screen through the program's capture code, writes the PNG
// and ends.
//   orvo-capture-once <file.png>
#include <algorithm>
#include <cstdio>
#include <fstream>

#include "capture/region_capture.h"
#include "platform/linux/xcb_screen_source.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  auto screens = orvo::platform::XcbScreenSource::connect();
  if (!screens) {
    std::fprintf(stderr, "capture once: %s\n", screens.error().c_str());
    return 1;
  }
  auto monitors = (*screens)->list_monitors();
  if (!monitors || monitors->empty()) return 1;
  std::uint32_t right = 0, bottom = 0;
  for (const auto& monitor : *monitors) {
    right = std::max(right, static_cast<std::uint32_t>(monitor.x.value_or(0)) + monitor.width.value_or(0));
    bottom = std::max(bottom, static_cast<std::uint32_t>(monitor.y.value_or(0)) + monitor.height.value_or(0));
  }
  auto png = orvo::capture::capture_region_png(**screens, 0, 0, right, bottom);
  if (!png) {
    std::fprintf(stderr, "capture once: %s\n", png.error().c_str());
    return 1;
  }
  std::ofstream(argv[1], std::ios::binary).write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
  return 0;
}
