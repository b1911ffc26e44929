#pragma once

#include <optional>
#include <string>

namespace orvo::framework {

struct Size {
  int width = 0;
  int height = 0;
};

struct Position {
  int x = 0;
  int y = 0;
};

// How to build a window. Sizes and positions are logical pixels unless a field says physical.
struct WindowOptions {
  std::string label;
  std::string page = "index.html";  // path of an embedded file, with an optional #hash
  std::string title;
  Size inner_size{800, 600};
  std::optional<Size> min_inner_size;
  std::optional<Position> physical_position;
  std::optional<Size> physical_size;
  bool resizable = true;
  bool visible = true;
  bool decorations = true;
  bool always_on_top = false;
  bool skip_taskbar = false;
  // Out of the window manager's hands (X11 override-redirect), as capture overlays are: a
  // manager may move a window into one monitor when it maps it.
  bool bypass_window_manager = false;
  bool transparent = false;
  bool focused = true;
};

}  // namespace orvo::framework
