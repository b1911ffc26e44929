// What a user sees, timed from the X server's side: input is sent through XTEST and the
// answer is read back from the root window's pixels (what is on screen, whoever drew it).
//   screen_probe paint RRGGBB|FILE.ppm [X Y W H RRGGBB]...  root background: a colour or a
//                                                    picture of the screen's size, with blocks
//   screen_probe key KEYS                            e.g. ctrl+shift+p, Escape
//   screen_probe veil KEYS|-- COMMAND... ; X,Y...    sends the keys (or starts the command) and
//                                                    waits until every point is dimmed
//   screen_probe clear RRGGBB X,Y...                 waits until every point shows that colour
//   screen_probe drag X0 Y0 X1 Y1 RRGGBB EX EY EW EH drags, and after the release waits until
//                                                    the colour shows outside the rectangle E
// Timed commands print milliseconds; "veil" adds whether a near-white frame showed first, and
// the command's process id. A drag whose colour is "-" does not wait.
#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// How long a wait may take before it counts as hung; SCREEN_PROBE_BOUND_MS shortens it.
const auto hang_bound = std::chrono::milliseconds(
    std::getenv("SCREEN_PROBE_BOUND_MS") ? std::atoi(std::getenv("SCREEN_PROBE_BOUND_MS")) : 30000);

struct Rgb {
  int r = 0, g = 0, b = 0;
};

struct Point {
  int x = 0, y = 0;
};

Rgb parse_rgb(const char* text) {
  const unsigned long value = std::strtoul(text, nullptr, 16);
  return {int(value >> 16 & 0xff), int(value >> 8 & 0xff), int(value & 0xff)};
}

Point parse_point(const char* text) {
  Point point;
  std::sscanf(text, "%d,%d", &point.x, &point.y);
  return point;
}

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class Screen {
 public:
  Screen() : xcb_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(xcb_)) fail("no X display");
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(xcb_)).data;
    keys_ = xcb_key_symbols_alloc(xcb_);
  }
  ~Screen() {
    if (segment_ != nullptr) shmdt(segment_);
    xcb_key_symbols_free(keys_);
    xcb_disconnect(xcb_);
  }

  [[noreturn]] static void fail(const std::string& why) {
    std::fprintf(stderr, "screen_probe: %s\n", why.c_str());
    std::exit(1);
  }

  void paint(const std::string& base, const std::vector<std::pair<std::vector<int>, Rgb>>& blocks) {
    const int width = screen_->width_in_pixels, height = screen_->height_in_pixels;
    xcb_pixmap_t pixmap = xcb_generate_id(xcb_);
    xcb_create_pixmap(xcb_, screen_->root_depth, pixmap, screen_->root, width, height);
    xcb_gcontext_t gc = xcb_generate_id(xcb_);
    xcb_create_gc(xcb_, gc, pixmap, 0, nullptr);
    auto fill = [&](Rgb colour, int x, int y, int w, int h) {
      const uint32_t pixel = uint32_t(colour.r) << 16 | uint32_t(colour.g) << 8 | uint32_t(colour.b);
      xcb_change_gc(xcb_, gc, XCB_GC_FOREGROUND, &pixel);
      const xcb_rectangle_t box{int16_t(x), int16_t(y), uint16_t(w), uint16_t(h)};
      xcb_poly_fill_rectangle(xcb_, pixmap, gc, 1, &box);
    };
    if (base.ends_with(".ppm")) put_picture(base, pixmap, gc);
    else fill(parse_rgb(base.c_str()), 0, 0, width, height);
    for (const auto& [box, colour] : blocks) fill(colour, box[0], box[1], box[2], box[3]);
    xcb_change_window_attributes(xcb_, screen_->root, XCB_CW_BACK_PIXMAP, &pixmap);
    xcb_clear_area(xcb_, 0, screen_->root, 0, 0, 0, 0);
    xcb_free_pixmap(xcb_, pixmap);
    xcb_free_gc(xcb_, gc);
    sync();
  }

  // A binary PPM (P6, 8 bits) of the screen's size, sent a band at a time to stay under the
  // request size limit.
  void put_picture(const std::string& path, xcb_pixmap_t pixmap, xcb_gcontext_t gc) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    int width = 0, height = 0, maximum = 0;
    if (file == nullptr || std::fscanf(file, "P6 %d %d %d", &width, &height, &maximum) != 3 || maximum != 255 ||
        width != screen_->width_in_pixels || height != screen_->height_in_pixels)
      fail("not a P6 picture of the screen's size: " + path);
    std::fgetc(file);
    const int band = std::max(1, 200000 / (width * 4));
    std::vector<uint8_t> rgb(size_t(width) * band * 3), bgrx(size_t(width) * band * 4);
    for (int top = 0; top < height; top += band) {
      const int rows = std::min(band, height - top);
      if (std::fread(rgb.data(), 3, size_t(width) * rows, file) != size_t(width) * rows) fail("short picture " + path);
      for (size_t i = 0; i < size_t(width) * rows; ++i) {
        bgrx[i * 4] = rgb[i * 3 + 2];
        bgrx[i * 4 + 1] = rgb[i * 3 + 1];
        bgrx[i * 4 + 2] = rgb[i * 3];
      }
      xcb_put_image(xcb_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, uint16_t(width), uint16_t(rows), 0, int16_t(top), 0,
                    screen_->root_depth, uint32_t(size_t(width) * rows * 4), bgrx.data());
    }
    std::fclose(file);
  }

  // "ctrl+shift+p": every key pressed in order, then released in reverse.
  void keys(const std::string& combination) {
    std::vector<xcb_keycode_t> codes;
    size_t start = 0;
    while (start <= combination.size()) {
      const size_t end = combination.find('+', start);
      const std::string name = combination.substr(start, end == std::string::npos ? std::string::npos : end - start);
      codes.push_back(keycode(name));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    for (xcb_keycode_t code : codes) fake(XCB_KEY_PRESS, code);
    for (auto code = codes.rbegin(); code != codes.rend(); ++code) fake(XCB_KEY_RELEASE, *code);
    sync();
  }

  void move(int x, int y) {
    xcb_test_fake_input(xcb_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, screen_->root, int16_t(x), int16_t(y), 0);
    sync();
  }
  void button(bool down) {
    fake(down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1);
    sync();
  }

  Rgb pixel(Point at) {
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        xcb_, xcb_get_image(xcb_, XCB_IMAGE_FORMAT_Z_PIXMAP, screen_->root, int16_t(at.x), int16_t(at.y), 1, 1, ~0u),
        nullptr);
    if (reply == nullptr) fail("cannot read the root window");
    const uint8_t* bgrx = xcb_get_image_data(reply);
    const Rgb colour{bgrx[2], bgrx[1], bgrx[0]};
    free(reply);
    return colour;
  }

  // Every `step`th row of the root window through shared memory, as BGRX rows one after
  // another. The X server is single-threaded: grabbing the whole 4K root at every look
  // (33 MB copied each time) would keep it too busy to show what the program draws.
  const uint8_t* grab_rows(int step) {
    const int width = screen_->width_in_pixels, height = screen_->height_in_pixels;
    const int rows = (height + step - 1) / step;
    if (segment_ == nullptr) {
      const int id = shmget(IPC_PRIVATE, size_t(width) * rows * 4, IPC_CREAT | 0600);
      if (id < 0) fail("no shared memory");
      segment_ = static_cast<uint8_t*>(shmat(id, nullptr, 0));
      shmctl(id, IPC_RMID, nullptr);
      shm_ = xcb_generate_id(xcb_);
      xcb_shm_attach(xcb_, shm_, uint32_t(id), 0);
    }
    std::vector<xcb_shm_get_image_cookie_t> asked;
    for (int row = 0; row < rows; ++row) {
      asked.push_back(xcb_shm_get_image(xcb_, screen_->root, 0, int16_t(row * step), uint16_t(width), 1, ~0u,
                                        XCB_IMAGE_FORMAT_Z_PIXMAP, shm_, uint32_t(size_t(row) * width * 4)));
    }
    for (auto cookie : asked) free(xcb_shm_get_image_reply(xcb_, cookie, nullptr));
    return segment_;
  }

  int width() const { return screen_->width_in_pixels; }
  int height() const { return screen_->height_in_pixels; }

 private:
  xcb_keycode_t keycode(const std::string& name) {
    xcb_keysym_t sym = 0;
    if (name == "ctrl") sym = XK_Control_L;
    else if (name == "shift") sym = XK_Shift_L;
    else if (name == "alt") sym = XK_Alt_L;
    else if (name == "Escape") sym = XK_Escape;
    else if (name == "Return") sym = XK_Return;
    else if (name.size() == 1) sym = xcb_keysym_t(name[0]);
    else fail("unknown key " + name);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(keys_, sym);
    if (codes == nullptr || codes[0] == 0) fail("no keycode for " + name);
    const xcb_keycode_t code = codes[0];
    free(codes);
    return code;
  }
  void fake(uint8_t type, uint8_t detail) {
    xcb_test_fake_input(xcb_, type, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  }
  void sync() { free(xcb_get_input_focus_reply(xcb_, xcb_get_input_focus(xcb_), nullptr)); }

  xcb_connection_t* xcb_;
  xcb_screen_t* screen_ = nullptr;
  xcb_key_symbols_t* keys_ = nullptr;
  uint8_t* segment_ = nullptr;
  xcb_shm_seg_t shm_ = 0;
};

// The overlay's veil (and a peer's) darkens what lies beneath; a white frame is lighter.
bool dimmed(Rgb now, Rgb desktop) {
  return now.r * 10 <= desktop.r * 8 && now.g * 10 <= desktop.g * 8 && now.b * 10 <= desktop.b * 8;
}
bool near_white(Rgb now) { return now.r >= 235 && now.g >= 235 && now.b >= 235; }
bool same(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

void pause_briefly() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

int veil(Screen& screen, int argc, char** argv) {
  int split = 2;
  while (split < argc && std::strcmp(argv[split], ";") != 0) ++split;
  std::vector<Point> points;
  for (int i = split + 1; i < argc; ++i) points.push_back(parse_point(argv[i]));
  if (split >= argc || points.empty()) Screen::fail("veil needs the points after ';'");
  std::vector<Rgb> desktop;
  for (Point point : points) desktop.push_back(screen.pixel(point));

  const auto start = Clock::now();
  pid_t child = 0;
  if (std::strcmp(argv[2], "--") == 0) {
    child = fork();
    if (child == 0) {
      // Off our output, which the caller reads to its end.
      const int null_device = open("/dev/null", O_WRONLY);
      dup2(null_device, STDOUT_FILENO);
      dup2(null_device, STDERR_FILENO);
      std::vector<char*> command(argv + 3, argv + split);
      command.push_back(nullptr);
      execvp(command[0], command.data());
      _exit(127);
    }
  } else {
    screen.keys(argv[2]);
  }
  bool white = false;
  for (;;) {
    bool all = true;
    for (size_t i = 0; i < points.size(); ++i) {
      const Rgb now = screen.pixel(points[i]);
      white = white || (near_white(now) && !near_white(desktop[i]));
      all = all && dimmed(now, desktop[i]);
    }
    if (all) break;
    if (Clock::now() - start > hang_bound) Screen::fail("no veil");
    pause_briefly();
  }
  std::printf("%.1f %d %d\n", ms_since(start), white ? 1 : 0, int(child));
  return 0;
}

int clear(Screen& screen, int argc, char** argv, Rgb desktop) {
  const auto start = Clock::now();
  for (int i = 3; i < argc; ++i) {
    while (!same(screen.pixel(parse_point(argv[i])), desktop, 2)) {
      if (Clock::now() - start > hang_bound) Screen::fail("the desktop did not come back");
      pause_briefly();
    }
  }
  std::printf("%.1f\n", ms_since(start));
  return 0;
}

// Whether the colour shows anywhere outside the excluded rectangle, looked at on a grid
// (every 4th pixel of every 8th row: a capture shown in the editor is hundreds of pixels wide).
bool shows_outside(Screen& screen, Rgb colour, const int exclude[4]) {
  constexpr int row_step = 8, column_step = 4;
  const uint8_t* bgrx = screen.grab_rows(row_step);
  for (int row = 0; row * row_step < screen.height(); ++row) {
    const int y = row * row_step;
    for (int x = 0; x < screen.width(); x += column_step) {
      if (x >= exclude[0] && x < exclude[0] + exclude[2] && y >= exclude[1] && y < exclude[1] + exclude[3]) continue;
      const uint8_t* p = bgrx + (size_t(row) * screen.width() + x) * 4;
      if (same({p[2], p[1], p[0]}, colour, 3)) return true;
    }
  }
  return false;
}

int drag(Screen& screen, char** argv) {
  const int x0 = std::atoi(argv[2]), y0 = std::atoi(argv[3]), x1 = std::atoi(argv[4]), y1 = std::atoi(argv[5]);
  const Rgb colour = std::strcmp(argv[6], "-") == 0 ? Rgb{} : parse_rgb(argv[6]);
  const int exclude[4] = {std::atoi(argv[7]), std::atoi(argv[8]), std::atoi(argv[9]), std::atoi(argv[10])};
  screen.move(x0, y0);
  screen.button(true);
  // Moves in steps, each answered by the server, as a hand would.
  constexpr int steps = 12;
  for (int i = 1; i <= steps; ++i) {
    screen.move(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
    std::this_thread::sleep_for(std::chrono::milliseconds(8));
  }
  const auto start = Clock::now();
  screen.button(false);
  if (std::strcmp(argv[6], "-") == 0) return 0;
  while (!shows_outside(screen, colour, exclude)) {
    if (Clock::now() - start > hang_bound) Screen::fail("the capture did not show");
    pause_briefly();
  }
  std::printf("%.1f\n", ms_since(start));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) Screen::fail("usage: see the head of screen_probe.cpp");
  Screen screen;
  const std::string verb = argv[1];
  if (verb == "paint") {
    std::vector<std::pair<std::vector<int>, Rgb>> blocks;
    for (int i = 3; i + 4 < argc; i += 5) {
      blocks.push_back({{std::atoi(argv[i]), std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), std::atoi(argv[i + 3])},
                        parse_rgb(argv[i + 4])});
    }
    screen.paint(argv[2], blocks);
    return 0;
  }
  if (verb == "key") {
    screen.keys(argv[2]);
    return 0;
  }
  if (verb == "veil") return veil(screen, argc, argv);
  if (verb == "clear") return clear(screen, argc, argv, parse_rgb(argv[2]));
  if (verb == "drag" && argc == 11) return drag(screen, argv);
  Screen::fail("unknown command " + verb);
}
