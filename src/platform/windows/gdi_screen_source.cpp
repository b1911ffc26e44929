/*
 * Lists monitors and copies their pixels through GDI. Both entry points hold a PhysicalPixels
 * guard while they run, so coordinates and bitmaps agree. capture_monitor checks the monitor's
 * geometry, then blits the screen region into a top-down 32-bit DIB section selected into a memory
 * DC. It then converts the BGRX bits into a new RGBA image. The guard and the wrappers are
 * destroyed in reverse order on every return: bitmap, memory DC, screen DC, then DPI context.
 */
#include "platform/windows/gdi_screen_source.h"

#include <windows.h>

#include <cstring>
#include <memory>

#include "platform/bgrx_pixels.h"
#include "platform/windows/system_message.h"

namespace orvo::platform {
namespace {

// Physical pixels for the calls made while it lives, on this thread only.
class PhysicalPixels {
 public:
  PhysicalPixels() {
    // previous_ keeps the thread's prior context for the destructor; a null result means the call
    // failed and nothing is restored.
    previous_ = SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    // Before Windows 10 1703 there is no second version; the first also reports physical pixels.
    if (!previous_) previous_ = SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
  }
  PhysicalPixels(const PhysicalPixels&) = delete;
  PhysicalPixels& operator=(const PhysicalPixels&) = delete;
  ~PhysicalPixels() {
    if (previous_) SetThreadDpiAwarenessContext(previous_);
  }

 private:
  DPI_AWARENESS_CONTEXT previous_ = nullptr;
};

struct ScreenDc {
  HDC dc = GetDC(nullptr);
  ~ScreenDc() {
    if (dc) ReleaseDC(nullptr, dc);
  }
};

struct MemoryDc {
  HDC dc;
  explicit MemoryDc(HDC like) : dc(CreateCompatibleDC(like)) {}
  ~MemoryDc() {
    if (dc) DeleteDC(dc);
  }
};

struct GdiObjectRelease {
  void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};

// GDI sets no error code for many of its failures.
std::string gdi_failure_reason() {
  const DWORD code = GetLastError();
  return code == ERROR_SUCCESS ? std::string("the system gave no reason") : system_message(code);
}

// Called by EnumDisplayMonitors once per monitor, with the vector as context; returning TRUE goes
// on to the next monitor. A monitor whose info cannot be read is still added, without the position
// and size from GetMonitorInfoW.
BOOL CALLBACK add_monitor(HMONITOR handle, HDC, LPRECT, LPARAM context) {
  auto& monitors = *reinterpret_cast<std::vector<Monitor>*>(context);
  Monitor monitor;
  monitor.id = reinterpret_cast<std::uintptr_t>(handle);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (GetMonitorInfoW(handle, &info)) {
    monitor.x = info.rcMonitor.left;
    monitor.y = info.rcMonitor.top;
    monitor.width = static_cast<std::uint32_t>(info.rcMonitor.right - info.rcMonitor.left);
    monitor.height = static_cast<std::uint32_t>(info.rcMonitor.bottom - info.rcMonitor.top);
  }
  monitors.push_back(monitor);
  return TRUE;
}

// Shown as WxH+X+Y, for example 1920x1080+0+0; all four fields must be set before this is called.
std::string monitor_text(const Monitor& monitor) {
  return std::to_string(*monitor.width) + "x" + std::to_string(*monitor.height) + "+" + std::to_string(*monitor.x) +
         "+" + std::to_string(*monitor.y);
}

}  // namespace

Result<std::vector<Monitor>> GdiScreenSource::list_monitors() {
  PhysicalPixels physical;
  std::vector<Monitor> monitors;
  if (!EnumDisplayMonitors(nullptr, nullptr, add_monitor, reinterpret_cast<LPARAM>(&monitors))) {
    return fail("Listing the monitors failed: " + gdi_failure_reason());
  }
  return monitors;
}

Result<SharedImage> GdiScreenSource::capture_monitor(const Monitor& monitor) {
  if (!monitor.x || !monitor.y || !monitor.width || !monitor.height) {
    return fail("The monitor's position or size is unknown");
  }
  // These limits keep width*height*4 within 0x7FFF'FFFF, so neither the int casts nor the byte
  // count overflow. A width of 3840 allows at most 139810 rows.
  if (*monitor.width == 0 || *monitor.height == 0 || *monitor.width > 0x7FFF'FFFFu ||
      *monitor.height > 0x7FFF'FFFFu / *monitor.width / 4) {
    return fail("The monitor " + monitor_text(monitor) + " has no size that can be copied");
  }
  const auto failure = [&] { return fail("Copying the monitor " + monitor_text(monitor) + " failed: " + gdi_failure_reason()); };
  const int width = static_cast<int>(*monitor.width);
  const int height = static_cast<int>(*monitor.height);

  PhysicalPixels physical;
  ScreenDc screen;
  if (!screen.dc) return failure();
  MemoryDc memory(screen.dc);
  if (!memory.dc) return failure();

  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = -height;  // rows top to bottom
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  std::unique_ptr<std::remove_pointer_t<HBITMAP>, GdiObjectRelease> bitmap(
      CreateDIBSection(screen.dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0));
  // bits points into memory owned by the bitmap and stays valid until the bitmap is deleted on
  // return.
  if (!bitmap || !bits) return failure();
  HGDIOBJ previous = SelectObject(memory.dc, bitmap.get());
  // The source origin is the monitor's place on the virtual screen, which is negative for a
  // monitor left of or above the primary one.
  const BOOL copied = BitBlt(memory.dc, 0, 0, width, height, screen.dc, *monitor.x, *monitor.y, SRCCOPY | CAPTUREBLT);
  // Makes sure batched drawing has reached the section's memory before bits is read.
  if (copied) GdiFlush();
  // The earlier object goes back into the memory DC first, because a bitmap still selected into a
  // DC cannot be deleted.
  SelectObject(memory.dc, previous);
  if (!copied) return failure();

  auto image = std::make_shared<RgbaImage>();
  image->width = *monitor.width;
  image->height = *monitor.height;
  image->pixels.resize(std::size_t{*monitor.width} * *monitor.height * 4);
  // 32-bit rows need no padding, so the pixels are contiguous. For example, 1920x1080 gives
  // 2073600 pixels, or 8294400 bytes.
  bgrx_to_rgba(static_cast<const std::uint8_t*>(bits), image->pixels.data(), image->pixels.size() / 4);
  return SharedImage(std::move(image));
}

Result<std::unique_ptr<ScreenSource>> open_system_screens() {
  return std::unique_ptr<ScreenSource>(std::make_unique<GdiScreenSource>());
}

}  // namespace orvo::platform
