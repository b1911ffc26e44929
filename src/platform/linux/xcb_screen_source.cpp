/*
 * Connects to an X display, lists its monitors and copies a monitor's pixels into a fresh RGBA
 * buffer. connect reads the root window's size, records whether the pixel layout is supported, and
 * probes for RandR 1.5 and MIT-SHM; the results are kept in Connection. capture_monitor copies
 * through a reused shared segment in double-buffered strips, or through one GetImage reply when
 * there is no segment. It clears has_shared_memory for good once an attach fails. All public calls
 * hold mutex_, which also guards the shared segment_.
 */
#include "platform/linux/xcb_screen_source.h"

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <xcb/randr.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

#include "platform/bgrx_pixels.h"

namespace orvo::platform {
namespace {

// xcb hands out replies and errors as malloc'd blocks, so Reply frees them with std::free.
struct FreeDeleter {
  void operator()(void* pointer) const { std::free(pointer); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// Takes ownership of the error and frees it. For example, error_code 3 gives "X error BadWindow",
// while code 0 (a null entry) or 18 and above gives the bare number.
std::string x_error_text(xcb_generic_error_t* error) {
  Reply<xcb_generic_error_t> owned(error);
  static constexpr const char* names[] = {nullptr,     "BadRequest", "BadValue",         "BadWindow", "BadPixmap",
                                          "BadAtom",   "BadCursor",  "BadFont",          "BadMatch",  "BadDrawable",
                                          "BadAccess", "BadAlloc",   "BadColor",         "BadGC",     "BadIDChoice",
                                          "BadName",   "BadLength",  "BadImplementation"};
  if (!owned) return "X error (no details)";
  if (owned->error_code < std::size(names) && names[owned->error_code]) {
    return std::string("X error ") + names[owned->error_code];
  }
  return "X error " + std::to_string(owned->error_code);
}

// xcb_connection_has_error stays set once the link breaks, so both public calls check it before
// sending requests.
const char* const connection_lost = "The connection to the X server was lost";

// Copies are read as 32-bit little-endian B, G, R, X words: the layout of every 24- and
// 32-bit TrueColor X server on x86 and ARM. Anything else is refused rather than misread.
std::string pixel_format_error(const xcb_setup_t* setup, const xcb_screen_t* screen) {
  // An empty result means the format is supported. connect records the result and capture_monitor
  // refuses on it, so list_monitors still works on an unsupported screen.
  const std::string prefix = "Unsupported X screen format: ";
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return prefix + "most significant byte first";
  bool stored_in_32_bits = false;
  for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem; xcb_format_next(&format)) {
    // If several formats share the root depth, the last one listed decides.
    if (format.data->depth == screen->root_depth) stored_in_32_bits = format.data->bits_per_pixel == 32;
  }
  if (!stored_in_32_bits) return prefix + "depth " + std::to_string(screen->root_depth) + " is not 32 bits per pixel";
  for (auto depth = xcb_screen_allowed_depths_iterator(screen); depth.rem; xcb_depth_next(&depth)) {
    for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem; xcb_visualtype_next(&visual)) {
      // Only the root visual is judged, and the first visual with its id decides the answer.
      if (visual.data->visual_id != screen->root_visual) continue;
      const bool true_colour =
          visual.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR || visual.data->_class == XCB_VISUAL_CLASS_DIRECT_COLOR;
      // In an LSB-first 32-bit word, these masks put blue in byte 0, green in byte 1 and red in
      // byte 2: the B, G, R, X order bgrx_to_rgba reads.
      if (true_colour && visual.data->red_mask == 0xff0000 && visual.data->green_mask == 0xff00 &&
          visual.data->blue_mask == 0xff) {
        return {};
      }
      return prefix + "the root visual is not 8-bit red, green, blue";
    }
  }
  return prefix + "the root visual is missing";
}

// The server answers QueryVersion with its own version. Anything below 1.5, or no reply, makes
// list_monitors report the whole root as one monitor.
bool has_randr_monitors(xcb_connection_t* xcb) {
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(xcb, &xcb_randr_id);
  if (!extension || !extension->present) return false;
  Reply<xcb_randr_query_version_reply_t> version(
      xcb_randr_query_version_reply(xcb, xcb_randr_query_version(xcb, 1, 5), nullptr));
  return version && (version->major_version > 1 || (version->major_version == 1 && version->minor_version >= 5));
}

// Only presence is checked here. An attach can still fail later, which SharedSegment::create
// reports as nothing.
bool has_shared_memory(xcb_connection_t* xcb) {
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(xcb, &xcb_shm_id);
  return extension && extension->present;
}

// A fresh 4K buffer takes ~8,000 page faults (~100 ms in a VM); in 2 MiB pages it takes 16.
void allow_huge_pages(void* start, std::size_t size) {
  // Only whole 2 MiB-aligned pages inside the buffer are advised. Example: start 0x10001000, size
  // 33,177,600 (4K) gives first 0x10200000 and end 0x11E00000, so 28 MiB (14 pages) are advised. A
  // buffer holding no aligned page gets no advice.
  constexpr std::uintptr_t huge_page = std::uintptr_t{2} << 20;
  const auto first = (reinterpret_cast<std::uintptr_t>(start) + huge_page - 1) & ~(huge_page - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(start) + size) & ~(huge_page - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

// A new buffer for each copy, given back with the last reader of that copy: one kept for the
// next copy stayed resident between captures, 33 MB at 4K.
std::shared_ptr<RgbaImage> new_monitor_image(std::uint32_t width, std::uint32_t height) {
  auto image = std::make_shared<RgbaImage>();
  const std::size_t bytes = std::size_t{width} * height * 4;
  // Reserving first fixes the final address before madvise. The later resize stays within
  // capacity, so it does not move the buffer; its zero-fill is the first touch of the pages.
  image->pixels.reserve(bytes);
  allow_huge_pages(image->pixels.data(), bytes);
  image->width = width;
  image->height = height;
  image->pixels.resize(bytes);
  return image;
}

// The server's copies come through a shared segment of two strips of rows: one segment the
// size of the monitor stayed resident between captures, 33 MB at 4K, half of it counted to us.
constexpr std::size_t segment_strip_bytes = std::size_t{2} << 20;

// Dereferences all four optionals, so it may only be called after capture_monitor has checked they
// are set. Example: "1920x1080+0+0".
std::string monitor_text(const Monitor& monitor) {
  return std::to_string(*monitor.width) + "x" + std::to_string(*monitor.height) + "+" + std::to_string(*monitor.x) +
         "+" + std::to_string(*monitor.y);
}

}  // namespace

// Filled once by connect. Only has_shared_memory changes later, under the mutex.
struct XcbScreenSource::Connection {
  xcb_connection_t* xcb = nullptr;
  xcb_window_t root = 0;
  std::uint16_t root_width = 0;
  std::uint16_t root_height = 0;
  std::string format_error;
  bool has_monitors = false;
  bool has_shared_memory = false;

  ~Connection() {
    if (xcb) xcb_disconnect(xcb);
  }
};

// One System V segment attached on both sides. It lives in segment_ and is replaced only when a
// copy needs more room.
struct XcbScreenSource::SharedSegment {
  xcb_connection_t* xcb = nullptr;
  xcb_shm_seg_t id = 0;
  void* address = nullptr;
  std::size_t size = 0;

  ~SharedSegment() {
    // The flush makes the detach reach the server before the local mapping goes.
    xcb_shm_detach(xcb, id);
    xcb_flush(xcb);
    shmdt(address);
  }

  // A segment the server has attached, or nothing when this server cannot share memory
  // with us.
  static std::unique_ptr<SharedSegment> create(xcb_connection_t* xcb, std::size_t size) {
    // Readable and writable by this user alone.
    const int shm_id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    if (shm_id < 0) return nullptr;
    void* address = shmat(shm_id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
      shmctl(shm_id, IPC_RMID, nullptr);
      return nullptr;
    }
    const xcb_shm_seg_t segment_id = xcb_generate_id(xcb);
    // The checked request waits for the server's answer, so a refused attach is known here rather
    // than on the first copy.
    xcb_generic_error_t* error = xcb_request_check(xcb, xcb_shm_attach_checked(xcb, segment_id, shm_id, 0));
    // Marked for removal at once: the kernel frees it when both sides have detached, even
    // if this process dies without cleaning up.
    shmctl(shm_id, IPC_RMID, nullptr);
    if (error) {
      std::free(error);
      shmdt(address);
      return nullptr;
    }
    auto segment = std::make_unique<SharedSegment>();
    segment->xcb = xcb;
    segment->id = segment_id;
    segment->address = address;
    segment->size = size;
    return segment;
  }
};

XcbScreenSource::XcbScreenSource(std::unique_ptr<Connection> connection) : connection_(std::move(connection)) {}

XcbScreenSource::~XcbScreenSource() = default;

Result<std::unique_ptr<XcbScreenSource>> XcbScreenSource::connect(XcbScreenOptions options) {
  auto connection = std::make_unique<Connection>();
  int screen_number = 0;
  // When display_name is null, xcb_connect uses $DISPLAY. A failed connection is still
  // disconnected by ~Connection.
  connection->xcb = xcb_connect(options.display_name, &screen_number);
  if (const int error = xcb_connection_has_error(connection->xcb)) {
    const char* name = options.display_name ? options.display_name : std::getenv("DISPLAY");
    return fail("Cannot connect to the X display \"" + std::string(name ? name : "") + "\" (xcb error " +
                std::to_string(error) + ")");
  }
  const xcb_setup_t* setup = xcb_get_setup(connection->xcb);
  auto screen = xcb_setup_roots_iterator(setup);
  // Steps to the screen number parsed from the display name.
  for (int skip = 0; skip < screen_number && screen.rem; ++skip) xcb_screen_next(&screen);
  if (!screen.rem) return fail("The X display has no screen " + std::to_string(screen_number));

  connection->root = screen.data->root;
  connection->root_width = screen.data->width_in_pixels;
  connection->root_height = screen.data->height_in_pixels;
  connection->format_error = pixel_format_error(setup, screen.data);
  connection->has_monitors = has_randr_monitors(connection->xcb);
  connection->has_shared_memory = options.use_shared_memory && has_shared_memory(connection->xcb);
  return std::unique_ptr<XcbScreenSource>(new XcbScreenSource(std::move(connection)));
}

Result<std::vector<Monitor>> XcbScreenSource::list_monitors() {
  std::lock_guard lock(mutex_);
  xcb_connection_t* xcb = connection_->xcb;
  if (xcb_connection_has_error(xcb)) return fail(connection_lost);
  if (!connection_->has_monitors) {
    // With no RandR 1.5, the root window at 0,0 is the only monitor, with id 0.
    return std::vector<Monitor>{{0, 0, 0, connection_->root_width, connection_->root_height}};
  }
  xcb_generic_error_t* error = nullptr;
  Reply<xcb_randr_get_monitors_reply_t> reply(
      xcb_randr_get_monitors_reply(xcb, xcb_randr_get_monitors(xcb, connection_->root, 1), &error));
  if (!reply) return fail("Listing the monitors failed: " + x_error_text(error));

  std::vector<Monitor> monitors;
  for (auto info = xcb_randr_get_monitors_monitors_iterator(reply.get()); info.rem;
       xcb_randr_monitor_info_next(&info)) {
    monitors.push_back({info.data->name, info.data->x, info.data->y, info.data->width, info.data->height});
  }
  return monitors;
}

// Returns false only when no segment can be attached; an X error during a copy is a failure.
// Example at width 3840: row_bytes 15,360 and strip_rows 136, so the segment is 4,177,920 bytes.
// The clamp keeps at least one row when a row exceeds 2 MiB, and at most the monitor's height.
Result<bool> XcbScreenSource::copy_through_segment(const Monitor& monitor, RgbaImage& into) {
  xcb_connection_t* xcb = connection_->xcb;
  const std::size_t row_bytes = std::size_t{*monitor.width} * 4;
  const std::uint32_t strip_rows =
      static_cast<std::uint32_t>(std::clamp<std::size_t>(segment_strip_bytes / row_bytes, 1, *monitor.height));
  const std::size_t strip_bytes = strip_rows * row_bytes;
  // The segment only grows, so a smaller monitor reuses a larger one.
  if (!segment_ || segment_->size < 2 * strip_bytes) {
    segment_.reset();
    segment_ = SharedSegment::create(xcb, 2 * strip_bytes);
    if (!segment_) return false;
  }
  // The last strip is shorter. At height 2160, strips 1 to 15 hold 136 rows and strip 16 holds
  // 120.
  const auto rows_from = [&](std::uint32_t row) { return std::min(strip_rows, *monitor.height - row); };
  // The server fills one half of the segment while the other half is converted.
  const auto ask = [&](std::uint32_t row, std::uint32_t half) {
    return xcb_shm_get_image(xcb, connection_->root, static_cast<std::int16_t>(*monitor.x),
                             static_cast<std::int16_t>(*monitor.y + row), static_cast<std::uint16_t>(*monitor.width),
                             static_cast<std::uint16_t>(rows_from(row)), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment_->id,
                             static_cast<std::uint32_t>(half * strip_bytes));
  };
  // The request for strip n+1 goes out before waiting on strip n. A half is asked for again only
  // after its conversion, so the server never overwrites rows being read.
  auto pending = ask(0, 0);
  for (std::uint32_t row = 0, half = 0; row < *monitor.height; row += strip_rows, half ^= 1) {
    const std::uint32_t next_row = row + strip_rows;
    const bool more = next_row < *monitor.height;
    xcb_shm_get_image_cookie_t next{};
    if (more) next = ask(next_row, half ^ 1);
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_shm_get_image_reply_t> reply(xcb_shm_get_image_reply(xcb, pending, &error));
    if (!reply) {
      // Drops the reply already requested so it does not linger in xcb's queue.
      if (more) xcb_discard_reply(xcb, next.sequence);
      return fail("Copying the monitor " + monitor_text(monitor) + " failed: " + x_error_text(error));
    }
    bgrx_to_rgba(static_cast<const std::uint8_t*>(segment_->address) + half * strip_bytes,
                 into.pixels.data() + row * row_bytes, std::size_t{rows_from(row)} * *monitor.width);
    pending = next;
  }
  return true;
}

// Fetches the whole monitor in one reply. Data beyond `bytes` (padding) is ignored, and a reply
// shorter than it is refused.
Status XcbScreenSource::copy_through_reply(const Monitor& monitor, std::size_t bytes, RgbaImage& into) {
  xcb_connection_t* xcb = connection_->xcb;
  xcb_generic_error_t* error = nullptr;
  Reply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
      xcb,
      xcb_get_image(xcb, XCB_IMAGE_FORMAT_Z_PIXMAP, connection_->root, static_cast<std::int16_t>(*monitor.x),
                    static_cast<std::int16_t>(*monitor.y), static_cast<std::uint16_t>(*monitor.width),
                    static_cast<std::uint16_t>(*monitor.height), ~0u),
      &error));
  if (!reply) return fail("Copying the monitor " + monitor_text(monitor) + " failed: " + x_error_text(error));
  if (static_cast<std::size_t>(xcb_get_image_data_length(reply.get())) < bytes) {
    return fail("Copying the monitor " + monitor_text(monitor) + " failed: the X server sent a short image");
  }
  bgrx_to_rgba(xcb_get_image_data(reply.get()), into.pixels.data(), bytes / 4);
  return {};
}

Result<SharedImage> XcbScreenSource::capture_monitor(const Monitor& monitor) {
  std::lock_guard lock(mutex_);
  if (!connection_->format_error.empty()) return fail(connection_->format_error);
  if (!monitor.x || !monitor.y || !monitor.width || !monitor.height) {
    return fail("The monitor's position or size is unknown");
  }
  constexpr auto coordinate_min = std::numeric_limits<std::int16_t>::min();
  constexpr auto coordinate_max = std::numeric_limits<std::int16_t>::max();
  constexpr auto size_max = std::numeric_limits<std::uint16_t>::max();
  // X coordinates are int16 and sizes uint16. The bottom row must also fit, so y 32000 with height
  // 1080 (last row 33079) is refused.
  if (*monitor.x < coordinate_min || *monitor.x > coordinate_max || *monitor.y < coordinate_min ||
      *monitor.y > coordinate_max || *monitor.width == 0 || *monitor.width > size_max || *monitor.height == 0 ||
      *monitor.height > size_max || *monitor.y + std::int64_t{*monitor.height} - 1 > coordinate_max) {
    return fail("The monitor " + monitor_text(monitor) + " lies outside the X coordinate range");
  }
  if (xcb_connection_has_error(connection_->xcb)) return fail(connection_lost);

  const std::size_t bytes = std::size_t{*monitor.width} * *monitor.height * 4;
  std::shared_ptr<RgbaImage> image = new_monitor_image(*monitor.width, *monitor.height);
  // An attach failure turns shared memory off for this source and falls through to the reply path.
  // A failed shared copy returns its error without retrying.
  if (connection_->has_shared_memory) {
    auto copied = copy_through_segment(monitor, *image);
    if (!copied) return fail(copied.error());
    if (*copied) return image;
    connection_->has_shared_memory = false;
  }
  if (auto copied = copy_through_reply(monitor, bytes, *image); !copied) return fail(copied.error());
  return image;
}

Result<std::unique_ptr<ScreenSource>> open_system_screens() {
  // Uses the default options: $DISPLAY and shared memory on.
  auto source = XcbScreenSource::connect();
  if (!source) return fail(source.error());
  return std::unique_ptr<ScreenSource>(std::move(*source));
}

}  // namespace orvo::platform
