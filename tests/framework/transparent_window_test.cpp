#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QQuickWindow>
#include <QScreen>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "framework/app_core.h"
#include "framework/asset_scheme.h"
#include "framework/scene_graph_backend.h"
#include "framework/webview_window.h"

namespace orvo::framework {
namespace {

class PagesInMemory : public AssetProvider {
 public:
  explicit PagesInMemory(std::map<std::string, std::string> files) : files_(std::move(files)) {}
  std::optional<std::vector<unsigned char>> get(std::string_view key) const override {
    auto found = files_.find(std::string(key));
    if (found == files_.end()) return std::nullopt;
    return std::vector<unsigned char>(found->second.begin(), found->second.end());
  }
  std::vector<std::string> list() const override { return {}; }

 private:
  std::map<std::string, std::string> files_;
};

void pump_until(const std::function<bool()>& done, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The overlay paints the frozen screens natively beneath its see-through page: what the
// page leaves clear must show that picture, with or without a compositor.
TEST(TransparentWindow, ShowsItsNativeBackgroundWhereThePageIsClear) {
  register_app_scheme();
  int argc = 1;
  char name[] = "framework_x11_tests";
  char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "xcb");
  // The scene graph the program itself would draw with on this display.
  const auto application = make_application(argc, argv);

  AppContext context;
  context.assets = std::make_shared<PagesInMemory>(std::map<std::string, std::string>{
      {"/index.html",
       "<!doctype html><html><body style='margin:0;background:transparent'>"
       "<div style='position:fixed;left:0;top:0;width:50vw;height:100vh;background:rgba(255,0,0,1)'></div>"
       "<script>document.title='ready'</script></body></html>"}});
  auto core = std::make_shared<AppCore>(std::move(context), std::vector<std::unique_ptr<Plugin>>{}, nullptr);
  core->attach(core);
  core->start();

  WindowOptions options;
  options.label = "overlay";
  options.decorations = false;
  options.transparent = true;
  options.always_on_top = true;
  options.physical_position = Position{0, 0};
  options.physical_size = Size{400, 200};
  auto created = core->create_window(options);
  ASSERT_TRUE(created);
  WebviewWindow* window = *created;
  QImage blue(400, 200, QImage::Format_RGB32);
  blue.fill(QColor(0, 0, 255));
  window->set_background(blue);

  QImage shot;
  pump_until(
      [&] {
        shot = window->screen()->grabWindow(0, 0, 0, 400, 200).toImage();
        return !shot.isNull() && QColor(shot.pixel(100, 100)) == QColor(255, 0, 0) &&
               QColor(shot.pixel(300, 100)) == QColor(0, 0, 255);
      },
      15000);
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(QColor(shot.pixel(100, 100)), QColor(255, 0, 0)) << "the page's own pixels";
  EXPECT_EQ(QColor(shot.pixel(300, 100)), QColor(0, 0, 255)) << "the native picture beneath the clear part";
  window->close();

  // Xvfb offers no direct rendering: the page was drawn by the software scene graph, with no
  // GL driver (an emulating one brings a 30 MB compiler) ever loaded, and programs started
  // from here are not kept from GL.
  EXPECT_EQ(QQuickWindow::sceneGraphBackend(), "software");
  EXPECT_FALSE(qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"));
  std::ifstream maps("/proc/self/maps");
  const std::string mapped((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
  for (const char* driver : {"libLLVM", "swrast", "libGLX_mesa", "_dri.so"}) {
    EXPECT_EQ(mapped.find(driver), std::string::npos) << driver << " is loaded";
  }
}

}  // namespace
}  // namespace orvo::framework
