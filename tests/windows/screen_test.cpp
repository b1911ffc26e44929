/*
 * Checks GdiScreenSource against the desktop. The primary monitor's size must match the system
 * metrics, and a capture must contain, pixel for pixel, a topmost popup window painted with a
 * known pattern. A Monitor with missing values must be refused. The capture is retried while
 * pumping messages until the window reaches the screen.
 */
#include "platform/windows/gdi_screen_source.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace orvo::platform {
namespace {

// Screen coordinates of the pattern window. shows_pattern reads them as offsets into the capture,
// which holds only while the monitor's origin is 0,0, as asserted before the copy.
constexpr int left = 40, top = 30, width = 64, height = 48;

// A colour for every pixel of the window, none repeated in a row or a column.
std::uint32_t pattern(int x, int y) {
  // The pattern stays within byte range for this window size: x*4 is at most 252 and y*5 at most
  // 235, and blue is masked. For example, pattern(1, 2) has red 4, green 10 and blue 13, which is
  // 0x040A0D.
  const std::uint32_t red = static_cast<std::uint32_t>(x * 4), green = static_cast<std::uint32_t>(y * 5);
  const std::uint32_t blue = static_cast<std::uint32_t>((x * 7 + y * 3) & 0xFF);
  return red << 16 | green << 8 | blue;  // GDI's B, G, R, X bytes
}

LRESULT CALLBACK paint_pattern(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_PAINT) return DefWindowProcW(window, message, wparam, lparam);
  std::vector<std::uint32_t> pixels(width * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels[y * width + x] = pattern(x, y);
  }
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  format.bmiHeader.biWidth = width;
  // A negative height gives a top-down bitmap, so row 0 of `pixels` is the window's top row.
  format.bmiHeader.biHeight = -height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  // WS_POPUP has no frame, so drawing at the client origin covers the whole window.
  SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, pixels.data(), &format, DIB_RGB_COLORS);
  EndPaint(window, &paint);
  return 0;
}

// The capture holds 4 bytes per pixel in R, G, B, A order, and alpha must be 0xFF. For example,
// window pixel (0, 0) sits at byte ((30 * image.width) + 40) * 4.
bool shows_pattern(const RgbaImage& image) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* pixel = &image.pixels[((std::size_t(top) + y) * image.width + left + x) * 4];
      const std::uint32_t expected = pattern(x, y);
      if (pixel[0] != (expected >> 16 & 0xFF) || pixel[1] != (expected >> 8 & 0xFF) ||
          pixel[2] != (expected & 0xFF) || pixel[3] != 0xFF) {
        return false;
      }
    }
  }
  return true;
}

TEST(GdiScreens, MonitorsHaveTheirPlaceAndSize) {
  GdiScreenSource screens;
  auto monitors = screens.list_monitors();
  ASSERT_TRUE(monitors.has_value()) << monitors.error();
  ASSERT_FALSE(monitors->empty());
  const Monitor& primary = monitors->front();
  // Each field is optional, so all four must be known before the sizes are compared.
  ASSERT_TRUE(primary.x && primary.y && primary.width && primary.height);
  EXPECT_EQ(*primary.width, static_cast<std::uint32_t>(GetSystemMetrics(SM_CXSCREEN)));
  EXPECT_EQ(*primary.height, static_cast<std::uint32_t>(GetSystemMetrics(SM_CYSCREEN)));
}

TEST(GdiScreens, CopyShowsAPaintedWindowPixelForPixel) {
  WNDCLASSW description{};
  description.lpfnWndProc = paint_pattern;
  description.hInstance = GetModuleHandleW(nullptr);
  description.lpszClassName = L"OrvoPatternWindow";
  RegisterClassW(&description);
  HWND window = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"OrvoPatternWindow", L"", WS_POPUP | WS_VISIBLE,
                                left, top, width, height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  UpdateWindow(window);

  GdiScreenSource screens;
  auto monitors = screens.list_monitors();
  ASSERT_TRUE(monitors.has_value()) << monitors.error();
  ASSERT_EQ(*monitors->front().x, 0);
  ASSERT_EQ(*monitors->front().y, 0);

  // The window reaches the screen when the desktop has shown it: copy until it is there.
  bool seen = false;
  std::string last_error;
  const ULONGLONG give_up = GetTickCount64() + 60'000;
  // Each round dispatches pending messages so WM_PAINT can run, copies the monitor and compares.
  // It waits up to 100 ms between rounds and gives up after 60 seconds.
  while (!seen && GetTickCount64() < give_up) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    auto copy = screens.capture_monitor(monitors->front());
    if (!copy) {
      last_error = copy.error();
    } else {
      // A successful copy must always cover the whole monitor, whether or not the pattern has
      // appeared yet.
      ASSERT_EQ((*copy)->width, *monitors->front().width);
      ASSERT_EQ((*copy)->height, *monitors->front().height);
      seen = shows_pattern(**copy);
    }
    if (!seen) MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
  }
  // The window is destroyed before the final check, so a failure leaves no window on screen.
  DestroyWindow(window);
  EXPECT_TRUE(seen) << last_error;
}

TEST(GdiScreens, MonitorWithUnknownValuesIsRefused) {
  GdiScreenSource screens;
  // Only the width is set, so the position and height stay unknown.
  Monitor unknown;
  unknown.width = 10;
  auto copy = screens.capture_monitor(unknown);
  ASSERT_FALSE(copy.has_value());
  EXPECT_EQ(copy.error(), "The monitor's position or size is unknown");
}

}  // namespace
}  // namespace orvo::platform
