// Watches points of the screen (the root window's pixels, whoever drew them) until every
// point is darker than it was at the start (a veil over it), and prints one JSON line:
// whether a point ever showed near-white where the desktop was not, and the order in which
// the points' dimmed states came (one string of 0/1 per change, a digit per point).
// It prints "watching" on a line of its own once it has read the desktop. With
// SCREEN_WATCH_HOLD_MS set, it watches that much longer once every point is veiled, so that a
// veil lifting again shows as a later state; "times" has when each state came, in ms.
//   screen_watch X,Y [X,Y...]
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

Rgb pixel(xcb_connection_t* connection, xcb_window_t root, int x, int y) {
  xcb_get_image_reply_t* reply = nullptr;
  // A read the server refuses once (seen on a busy machine under a window manager) is read
  // again; only one that keeps failing ends the watch, saying why.
  for (int attempt = 0; reply == nullptr; ++attempt) {
    xcb_generic_error_t* error = nullptr;
    reply = xcb_get_image_reply(
        connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, int16_t(x), int16_t(y), 1, 1, ~0u),
        &error);
    if (reply != nullptr) break;
    const int code = error != nullptr ? error->error_code : -1;
    free(error);
    if (attempt >= 20 || xcb_connection_has_error(connection)) {
      std::fprintf(stderr, "screen_watch: reading the pixel at %d,%d failed (X error %d)\n", x, y, code);
      std::exit(1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const uint8_t* bgrx = xcb_get_image_data(reply);
  const Rgb colour{bgrx[2], bgrx[1], bgrx[0]};
  free(reply);
  return colour;
}

bool dimmed(Rgb now, Rgb desktop) {
  return now.r * 10 <= desktop.r * 8 && now.g * 10 <= desktop.g * 8 && now.b * 10 <= desktop.b * 8;
}
bool near_white(Rgb colour) { return colour.r >= 235 && colour.g >= 235 && colour.b >= 235; }

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<int, int>> points;
  for (int i = 1; i < argc; ++i) {
    int x = 0, y = 0;
    if (std::sscanf(argv[i], "%d,%d", &x, &y) != 2) return 2;
    points.emplace_back(x, y);
  }
  if (points.empty()) return 2;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) return 1;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;

  std::vector<Rgb> desktop;
  for (auto [x, y] : points) desktop.push_back(pixel(connection, root, x, y));
  std::printf("watching\n");
  std::fflush(stdout);

  // Only against a hang: the caller decides what a missing veil means.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool white = false;
  std::vector<std::string> states;
  std::vector<long long> times;
  const auto started = std::chrono::steady_clock::now();
  const char* hold_text = std::getenv("SCREEN_WATCH_HOLD_MS");
  const std::chrono::milliseconds hold(hold_text ? std::atoi(hold_text) : 0);
  std::optional<std::chrono::steady_clock::time_point> veiled_at;
  for (;;) {
    std::string state;
    // One instant of the screen for every point: read one after another, a veil arriving
    // between two reads would pass for a hole in it.
    xcb_grab_server(connection);
    for (size_t i = 0; i < points.size(); ++i) {
      const Rgb now = pixel(connection, root, points[i].first, points[i].second);
      white = white || (near_white(now) && !near_white(desktop[i]));
      state += dimmed(now, desktop[i]) ? '1' : '0';
    }
    xcb_ungrab_server(connection);
    xcb_flush(connection);
    const auto now = std::chrono::steady_clock::now();
    if (states.empty() || states.back() != state) {
      states.push_back(state);
      times.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(now - started).count());
    }
    if (state.find('0') == std::string::npos && !veiled_at) veiled_at = now;
    if ((veiled_at && now >= *veiled_at + hold) || now > give_up) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::printf("{\"white\":%s,\"states\":[", white ? "true" : "false");
  for (size_t i = 0; i < states.size(); ++i) std::printf("%s\"%s\"", i ? "," : "", states[i].c_str());
  std::printf("],\"times\":[");
  for (size_t i = 0; i < times.size(); ++i) std::printf("%s%lld", i ? "," : "", times[i]);
  std::printf("]}\n");
  xcb_disconnect(connection);
  return 0;
}
