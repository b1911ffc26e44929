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

// Holds the first run apart from the median, so a first pass that differs from the rest is visible
// without moving the median.
struct Timing {
  double first_ms = 0;
  double median_ms = 0;
};

// Calls run() `runs` times and times each call in milliseconds on the steady clock. runs must be
// at least 1, because times.front() and times[size / 2] assume a non-empty vector. The median is
// the element at size / 2 after sorting. For 15 runs that is index 7, the true middle. For an even
// count it is the upper of the two middle values.
Timing time_runs(int runs, const std::function<void()>& run) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = Clock::now();
    run();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  // Read before the sort, which reorders the times.
  const double first = times.front();
  std::sort(times.begin(), times.end());
  return {first, times[times.size() / 2]};
}

void print_stage(const char* name, Timing timing) {
  std::printf("  %-44s %9.2f ms   (first run %8.2f ms)\n", name, timing.median_ms, timing.first_ms);
}

// Reports to stderr and exits with status 1. Being noreturn, it lets the checks in main fall
// through without a return of their own.
[[noreturn]] void die(const std::string& message) {
  std::fprintf(stderr, "capture bench: %s\n", message.c_str());
  std::exit(1);
}

// One external capture command. `times` collects the wall time of each successful run, and
// `png_bytes` the size of the file from the latest successful run. `failed` is set on the first
// non-zero exit, after which the tool is skipped but keeps the times it already has.
struct Tool {
  std::string name;
  std::string command;
  std::vector<double> times;
  std::uintmax_t png_bytes = 0;
  bool failed = false;
};

// Every tool once per round, in turn, so that a load that comes and goes weighs on all alike.
void time_tools_interleaved(std::vector<Tool>& tools, const std::filesystem::path& output, int rounds) {
  for (int round = 0; round < rounds; ++round) {
    for (Tool& tool : tools) {
      if (tool.failed) continue;
      // Removing the file first makes the size read below come from this run's output, not from
      // the previous tool's.
      std::filesystem::remove(output);
      const auto start = Clock::now();
      // The redirect keeps each tool's own output out of the report. The measured time includes
      // the shell, process start and file write. Any non-zero status marks the tool failed.
      if (std::system((tool.command + " >/dev/null 2>&1").c_str()) != 0) {
        tool.failed = true;
        continue;
      }
      tool.times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      tool.png_bytes = std::filesystem::file_size(output);
    }
  }
  // Sorted once here so that median_of can index straight into each list.
  for (Tool& tool : tools) std::sort(tool.times.begin(), tool.times.end());
}

// The upper median of the sorted times; for 7 rounds it is index 3. The caller must make sure
// times is not empty.
double median_of(const Tool& tool) { return tool.times[tool.times.size() / 2]; }

// Asks the shell whether the name resolves to a command; status 0 means it was found.
bool tool_installed(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

// Paints the generated desktop on the root window, times each capture stage and end-to-end call in
// this process, and checks that the PNG decodes to the painted pixels. It then times whole
// processes, its own and the installed tools. The exit status is 1 when the round trip does not
// match.
int main(int argc, char** argv) {
  using namespace orvo;
  // Qt only draws the desktop picture (it needs its fonts); the X screen is left to us.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const int runs = 15;

  auto painter = test_support::RootPainter::connect();
  if (!painter) die(painter.error());
  // The desktop image is made at the painter's screen size, so painting it at 0,0 covers the whole
  // screen.
  const int width = (*painter)->width();
  const int height = (*painter)->height();
  std::printf("Screen %d x %d, %d runs per stage (median)\n", width, height, runs);

  // Converted to RGBA8888 so its bytes line up with RgbaImage pixels. The same converted image is
  // the reference for the round-trip check further down.
  const QImage desktop = bench::make_desktop_image(width, height).convertToFormat(QImage::Format_RGBA8888);
  platform::RgbaImage shown{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), {}};
  // With four bytes per pixel, QImage rows carry no padding. So sizeInBytes is width * height * 4
  // and the bytes are the pixel rows in order.
  shown.pixels.assign(desktop.constBits(), desktop.constBits() + desktop.sizeInBytes());
  if (auto painted = (*painter)->paint(shown, 0, 0); !painted) die(painted.error());

  auto screens = platform::XcbScreenSource::connect();
  if (!screens) die(screens.error());
  auto monitors = (*screens)->list_monitors();
  if (!monitors || monitors->empty()) die("no monitor");
  // Only the first monitor is used. The compose stage places it at 0,0 on a w by h canvas, taking
  // it to cover the whole screen.
  const platform::Monitor monitor = monitors->front();
  const std::uint32_t w = static_cast<std::uint32_t>(width);
  const std::uint32_t h = static_cast<std::uint32_t>(height);

  std::printf("\nStages of a full-screen region capture, inside one running process (resident):\n");
  platform::SharedImage copy;
  print_stage("screen copy (MIT-SHM, to RGBA)", time_runs(runs, [&] {
                copy = nullptr;
                // The copy from the last run is kept, because the compose and "for scale" stages
                // below read it.
                copy = *(*screens)->capture_monitor(monitor);
              }));
  capture::FreezableScreens freezable(**screens);
  print_stage("freeze (list + copy every monitor)", time_runs(runs, [&] {
                // Thawing first makes each run a full freeze rather than one on top of the
                // previous freeze.
                freezable.thaw();
                freezable.freeze();
              }));
  std::vector<std::uint8_t> png;
  // The pipeline has no compose or crop pass of its own: the encoder reads the cut row by
  // row, and a row that one monitor covers whole is read where it lies.
  print_stage("compose + crop + PNG (rows composed as read)", time_runs(runs, [&] {
                capture::Canvas fresh(w, h);
                fresh.overlay_image(copy, 0, 0);
                // clamp_to_canvas(0, 0, w, h, w, h) yields the whole canvas as the cut. The last
                // PNG is kept for the base64 stage and the round-trip check.
                png = *capture::encode_png(capture::CanvasCut(fresh, *capture::clamp_to_canvas(0, 0, w, h, w, h)));
              }));
  std::vector<std::uint8_t> whole_canvas_cut;
  print_stage("  for scale: a whole canvas built, then cut", time_runs(runs, [&] {
                // Two full copies of the pixel buffer: one stands for drawing a whole canvas, the
                // other for copying its cut out.
                const std::vector<std::uint8_t> canvas(copy->pixels);  // the one monitor drawn on it
                whole_canvas_cut = std::vector<std::uint8_t>(canvas);  // the cut: here all of it
              }));
  std::string text;
  print_stage("base64", time_runs(runs, [&] { text = capture::base64_encode(png); }));

  std::printf("\nEnd to end, inside one running process (resident):\n");
  // Kept, so that its median can be quoted beside the whole-process figures at the end.
  const Timing whole = time_runs(runs, [&] { text = *capture::encode_region_capture(**screens, 0, 0, w, h); });
  print_stage("region capture of the whole screen, live", whole);
  print_stage("region capture of the whole screen, frozen",
              time_runs(runs, [&] { text = *capture::encode_region_capture(freezable, 0, 0, w, h); }));
  print_stage("region capture 800 x 600, frozen", time_runs(runs, [&] {
                // The cut starts a third of the way along each axis. On 3840 x 2160 that is
                // 1280,720; on 1920 x 1080 it is 640,360, and the 800 x 600 cut then ends at
                // 1440,960.
                text = *capture::encode_region_capture(freezable, static_cast<std::int32_t>(w / 3),
                                                       static_cast<std::int32_t>(h / 3), 800, 600);
              }));
  // The frozen copies are released before the last stage, which reads the screens directly.
  freezable.thaw();
  print_stage("full-screen capture (first monitor)",
              time_runs(runs, [&] { text = *capture::encode_fullscreen_capture(**screens); }));

  // Decodes the last full-screen PNG. It matches only if the size agrees and every RGBA byte
  // equals the image that was painted.
  const QImage decoded = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGBA8888);
  const bool same = decoded.size() == desktop.size() &&
                    std::equal(desktop.constBits(), desktop.constBits() + desktop.sizeInBytes(), decoded.constBits());
  std::printf("\nPNG %zu bytes, base64 %zu characters; decodes to the shown pixels: %s\n", png.size(), text.size(),
              same ? "yes" : "NO");

  // One output path is shared by every tool; it is removed before each run and once at the end.
  const std::filesystem::path out = std::filesystem::temp_directory_path() / "orvo-capture-bench.png";
  // The single-capture program is expected beside this benchmark's executable.
  const std::filesystem::path once = std::filesystem::path(argv[0]).parent_path() / "orvo-capture-once";
  // Ours goes first, since tools.front() serves as the reference for the ratios below.
  std::vector<Tool> tools{{"ours (orvo-capture-once)", once.string() + " " + out.string()}};
  if (tool_installed("scrot")) tools.push_back({"scrot", "scrot -o -z " + out.string()});
  if (tool_installed("maim")) tools.push_back({"maim", "maim " + out.string()});
  if (tool_installed("import")) tools.push_back({"import (ImageMagick)", "import -window root " + out.string()});
  const int rounds = 7;
  time_tools_interleaved(tools, out, rounds);
  std::filesystem::remove(out);

  std::printf("\nWhole processes on the same screen: each starts, captures the whole screen, writes the PNG\n"
              "and ends; interleaved, median of %d rounds (a machine shared with other work weighs on all alike):\n",
              rounds);
  const Tool& ours = tools.front();
  for (const Tool& tool : tools) {
    if (tool.failed || tool.times.empty()) {
      std::printf("  %-26s failed\n", tool.name.c_str());
      continue;
    }
    std::printf("  %-26s %9.1f ms  PNG %9ju bytes", tool.name.c_str(), median_of(tool), tool.png_bytes);
    // The ratio is skipped on ours' own line and whenever ours has no times. For example, 40 ms
    // for ours against 80 ms for a tool prints 0.50x, so a figure below 1 means ours is faster.
    if (&tool != &ours && !ours.failed && !ours.times.empty()) {
      std::printf("   ours: %4.2fx its time, %.3fx the size", median_of(ours) / median_of(tool),
                  static_cast<double>(ours.png_bytes) / static_cast<double>(tool.png_bytes));
    }
    std::printf("\n");
  }
  std::printf("\nNot like with like, for scale only: the capture inside the running program (resident, above,\n"
              "%.1f ms) skips process start, X connection and file write that every whole process pays.\n",
              whole.median_ms);
  return same ? 0 : 1;
}
