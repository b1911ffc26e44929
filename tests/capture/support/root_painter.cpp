/*
 * Draws known pixels onto the X root window through an xcb connection of its own. connect creates
 * a root-sized pixmap, fills it black and makes it the root's background. paint writes into that
 * pixmap in bands, asks the server to redraw the root from it, and waits for a round trip. State
 * owns the connection and the server resources and frees them when the painter is destroyed.
 */
#include "root_painter.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace orvo::test_support {

struct RootPainter::State {
  xcb_connection_t* xcb = nullptr;
  xcb_screen_t* screen = nullptr;
  xcb_pixmap_t background = 0;
  xcb_gcontext_t gc = 0;

  // Frees in reverse order of creation, skipping any resource that was never created.
  ~State() {
    if (gc) xcb_free_gc(xcb, gc);
    if (background) xcb_free_pixmap(xcb, background);
    if (xcb) xcb_disconnect(xcb);
  }
};

RootPainter::RootPainter(std::unique_ptr<State> state) : state_(std::move(state)) {}
RootPainter::~RootPainter() = default;

Result<std::unique_ptr<RootPainter>> RootPainter::connect() {
  auto state = std::make_unique<State>();
  int screen_number = 0;
  state->xcb = xcb_connect(nullptr, &screen_number);
  if (xcb_connection_has_error(state->xcb)) return fail("cannot connect to the X display");
  auto screens = xcb_setup_roots_iterator(xcb_get_setup(state->xcb));
  // Walks the setup's list of roots to the screen that the display name selected.
  for (int i = 0; i < screen_number; ++i) xcb_screen_next(&screens);
  state->screen = screens.data;

  xcb_screen_t* screen = state->screen;
  state->background = xcb_generate_id(state->xcb);
  xcb_create_pixmap(state->xcb, screen->root_depth, state->background, screen->root, screen->width_in_pixels,
                    screen->height_in_pixels);
  state->gc = xcb_generate_id(state->xcb);
  const std::uint32_t black = screen->black_pixel;
  // The graphics context's foreground is the screen's black pixel, used for the initial fill; the
  // later put_image calls reuse the same context.
  xcb_create_gc(state->xcb, state->gc, state->background, XCB_GC_FOREGROUND, &black);
  const xcb_rectangle_t everything = {0, 0, screen->width_in_pixels, screen->height_in_pixels};
  xcb_poly_fill_rectangle(state->xcb, state->background, state->gc, 1, &everything);
  // With the pixmap as the background, whatever is painted into it stays on the root for later
  // copies.
  xcb_change_window_attributes(state->xcb, screen->root, XCB_CW_BACK_PIXMAP, &state->background);
  return std::unique_ptr<RootPainter>(new RootPainter(std::move(state)));
}

std::uint16_t RootPainter::width() const { return state_->screen->width_in_pixels; }
std::uint16_t RootPainter::height() const { return state_->screen->height_in_pixels; }

Status RootPainter::paint(const platform::RgbaImage& image, std::int16_t x, std::int16_t y) {
  xcb_connection_t* xcb = state_->xcb;
  // Requests are limited in length (in 4-byte units), so the image goes up in bands of rows.
  const std::size_t max_bytes = std::size_t{xcb_get_maximum_request_length(xcb)} * 4 - 64;
  const std::size_t row_bytes = std::size_t{image.width} * 4;
  // Each band has at least one row, even if a single row exceeds the limit.
  const std::uint32_t band = static_cast<std::uint32_t>(std::max<std::size_t>(1, max_bytes / row_bytes));
  std::vector<std::uint8_t> bgrx;
  for (std::uint32_t top = 0; top < image.height; top += band) {
    const std::uint32_t rows = std::min(band, image.height - top);
    bgrx.resize(rows * row_bytes);
    const std::uint8_t* from = image.pixels.data() + top * row_bytes;
    // Each pixel becomes blue, green, red and a zero fourth byte, so alpha is dropped.
    for (std::size_t i = 0; i < bgrx.size(); i += 4) {
      bgrx[i] = from[i + 2];
      bgrx[i + 1] = from[i + 1];
      bgrx[i + 2] = from[i];
      bgrx[i + 3] = 0;
    }
    xcb_put_image(xcb, XCB_IMAGE_FORMAT_Z_PIXMAP, state_->background, state_->gc,
                  static_cast<std::uint16_t>(image.width), static_cast<std::uint16_t>(rows), x,
                  static_cast<std::int16_t>(y + top), 0, state_->screen->root_depth,
                  static_cast<std::uint32_t>(bgrx.size()), bgrx.data());
  }
  // A width and height of 0 reach to the window's edges, so the whole root is redrawn from the new
  // background.
  xcb_clear_area(xcb, 0, state_->screen->root, 0, 0, 0, 0);
  // A round trip: every request above has been carried out when its reply arrives.
  std::free(xcb_get_input_focus_reply(xcb, xcb_get_input_focus(xcb), nullptr));
  // Errors show up only here, after the round trip, because the requests above return no replies.
  if (xcb_connection_has_error(xcb)) return fail("the X connection failed while painting");
  return {};
}

}  // namespace orvo::test_support
