// Paints a P6 PPM image as the X root window's background (kept after this tool exits),
// so that end-to-end tests know what is on screen.
//   paint_root <file.ppm>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::ifstream in(argv[1], std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maximum = 0;
  in >> magic >> width >> height >> maximum;
  in.get();
  if (magic != "P6" || maximum != 255 || width <= 0 || height <= 0) return 2;
  std::vector<unsigned char> rgb(std::istreambuf_iterator<char>(in), {});
  if (rgb.size() < size_t(width) * height * 3) return 2;

  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) return 1;
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  xcb_pixmap_t pixmap = xcb_generate_id(connection);
  xcb_create_pixmap(connection, screen->root_depth, pixmap, screen->root, width, height);
  xcb_gcontext_t gc = xcb_generate_id(connection);
  xcb_create_gc(connection, gc, pixmap, 0, nullptr);

  // 32-bit BGRX rows, sent a band at a time to stay under the request size limit.
  const int band = std::max(1, int(200000 / (width * 4)));
  std::vector<unsigned char> rows;
  for (int top = 0; top < height; top += band) {
    const int count = std::min(band, height - top);
    rows.assign(size_t(width) * count * 4, 0);
    for (int y = 0; y < count; ++y) {
      for (int x = 0; x < width; ++x) {
        const unsigned char* from = &rgb[(size_t(top + y) * width + x) * 3];
        unsigned char* to = &rows[(size_t(y) * width + x) * 4];
        to[0] = from[2];
        to[1] = from[1];
        to[2] = from[0];
      }
    }
    xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, width, count, 0, top, 0, screen->root_depth,
                  rows.size(), rows.data());
  }
  const uint32_t background[] = {pixmap};
  xcb_change_window_attributes(connection, screen->root, XCB_CW_BACK_PIXMAP, background);
  xcb_clear_area(connection, 0, screen->root, 0, 0, 0, 0);
  xcb_free_pixmap(connection, pixmap);
  free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  xcb_disconnect(connection);
  return 0;
}
