// Times each stage of the capture pipeline on the X screen of this session, showing a
// realistic desktop, and the common Linux capture tools on the same screen for the ratio.
// Run through run.sh (it starts the private X server of the right size).

#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "capture/base64.h"
#include "capture/canvas.h"
#include "capture/freezable_screens.h"
#include "capture/fullscreen_capture.h"
#include "capture/png_encoder.h"
#include "capture/region_capture.h"
#include "desktop_image.h"
#include "platform/linux/xcb_screen_source.h"
#include "root_painter.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Timing {
  double first_ms = 0;
  double median_ms = 0;
};

Timing time_runs(int runs, const std::function<void()>& run) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    run();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  const double first = times.front();
  std::sort(times.begin(), times.end());
  return {first, times[times.size() / 2]};
}

void print_stage(const char* name, Timing timing) {
  std::printf("  %-44s %9.2f ms   (first run %8.2f ms)\n", name, timing.median_ms, timing.first_ms);
}

[[noreturn]] void die(const std::string& message) {
  std::fprintf(stderr, "capture bench: %s\n", message.c_str());
  std::exit(1);
}

struct ToolResult {
  std::string name;
  double median_ms = 0;
  std::uintmax_t png_bytes = 0;
};

ToolResult time_tool(const std::string& name, const std::string& command, const std::filesystem::path& output) {
  std::vector<double> times;
  for (int i = 0; i < 3; ++i) {
    std::filesystem::remove(output);
    const auto start = Clock::now();
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) return {name + " (failed)", 0, 0};
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return {name, times[1], std::filesystem::file_size(output)};
}

bool tool_installed(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace orvo;
  // Qt only draws the desktop picture (it needs its fonts); the X screen is left to us.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const int runs = 15;

  auto painter = test_support::RootPainter::connect();
  if (!painter) die(painter.error());
  const int width = (*painter)->width();
  const int height = (*painter)->height();
  std::printf("Screen %d x %d, %d runs per stage (median)\n", width, height, runs);

  const QImage desktop = bench::make_desktop_image(width, height).convertToFormat(QImage::Format_RGBA8888);
  platform::RgbaImage shown{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), {}};
  shown.pixels.assign(desktop.constBits(), desktop.constBits() + desktop.sizeInBytes());
  if (auto painted = (*painter)->paint(shown, 0, 0); !painted) die(painted.error());

  auto screens = platform::XcbScreenSource::connect();
  if (!screens) die(screens.error());
  auto monitors = (*screens)->list_monitors();
  if (!monitors || monitors->empty()) die("no monitor");
  const platform::Monitor monitor = monitors->front();
  const std::uint32_t w = static_cast<std::uint32_t>(width);
  const std::uint32_t h = static_cast<std::uint32_t>(height);

  std::printf("\nStages of a full-screen region capture:\n");
  platform::SharedImage copy;
  print_stage("screen copy (MIT-SHM, to RGBA)", time_runs(runs, [&] {
                copy = nullptr;
                copy = *(*screens)->capture_monitor(monitor);
              }));
  capture::FreezableScreens freezable(**screens);
  print_stage("freeze (list + copy every monitor)", time_runs(runs, [&] {
                freezable.thaw();
                freezable.freeze();
              }));
  std::vector<std::uint8_t> png;
  // The pipeline has no compose or crop pass of its own: the encoder reads the cut row by
  // row, and a row that one monitor covers whole is read where it lies.
  print_stage("compose + crop + PNG (rows composed as read)", time_runs(runs, [&] {
                capture::Canvas fresh(w, h);
                fresh.overlay_image(copy, 0, 0);
                png = *capture::encode_png(capture::CanvasCut(fresh, *capture::clamp_to_canvas(0, 0, w, h, w, h)));
              }));
  std::vector<std::uint8_t> whole_canvas_cut;
  print_stage("  for scale: a whole canvas built, then cut", time_runs(runs, [&] {
                const std::vector<std::uint8_t> canvas(copy->pixels);  // the one monitor drawn on it
                whole_canvas_cut = std::vector<std::uint8_t>(canvas);  // the cut: here all of it
              }));
  std::string text;
  print_stage("base64", time_runs(runs, [&] { text = capture::base64_encode(png); }));

  std::printf("\nEnd to end:\n");
  const Timing whole = time_runs(runs, [&] { text = *capture::encode_region_capture(**screens, 0, 0, w, h); });
  print_stage("region capture of the whole screen, live", whole);
  print_stage("region capture of the whole screen, frozen",
              time_runs(runs, [&] { text = *capture::encode_region_capture(freezable, 0, 0, w, h); }));
  print_stage("region capture 800 x 600, frozen", time_runs(runs, [&] {
                text = *capture::encode_region_capture(freezable, static_cast<std::int32_t>(w / 3),
                                                       static_cast<std::int32_t>(h / 3), 800, 600);
              }));
  freezable.thaw();
  print_stage("full-screen capture (first monitor)",
              time_runs(runs, [&] { text = *capture::encode_fullscreen_capture(**screens); }));

  const QImage decoded = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGBA8888);
  const bool same = decoded.size() == desktop.size() &&
                    std::equal(desktop.constBits(), desktop.constBits() + desktop.sizeInBytes(), decoded.constBits());
  std::printf("\nPNG %zu bytes, base64 %zu characters; decodes to the shown pixels: %s\n", png.size(), text.size(),
              same ? "yes" : "NO");

  const std::filesystem::path out = std::filesystem::temp_directory_path() / "orvo-capture-bench.png";
  std::vector<ToolResult> tools;
  if (tool_installed("scrot")) tools.push_back(time_tool("scrot", "scrot -o -z " + out.string(), out));
  if (tool_installed("maim")) tools.push_back(time_tool("maim", "maim " + out.string(), out));
  if (tool_installed("import"))
    tools.push_back(time_tool("import (ImageMagick)", "import -window root " + out.string(), out));
  std::filesystem::remove(out);

  std::printf("\nCommon tools on the same screen (median of 3, whole process):\n");
  for (const ToolResult& tool : tools) {
    if (tool.median_ms == 0) {
      std::printf("  %-24s failed\n", tool.name.c_str());
      continue;
    }
    std::printf("  %-24s %9.1f ms  PNG %9ju bytes   ours: %5.1fx faster, %.3fx the size\n", tool.name.c_str(),
                tool.median_ms, tool.png_bytes, tool.median_ms / whole.median_ms,
                static_cast<double>(png.size()) / static_cast<double>(tool.png_bytes));
  }
  return same ? 0 : 1;
}
