/*
 * Collects plug-ins, managed state, a setup hook, a command handler and warm pages through chained
 * setters, and then turns them into a running application. run_app registers the asset scheme,
 * creates the Qt application, builds and starts an AppCore from the collected parts, and queues
 * the setup hook to run first once the loop starts. The warm pages are filled only after that
 * hook, and the call blocks until the event loop ends.
 */
#include "framework/app_builder.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <unistd.h>

#include "framework/asset_scheme.h"
#include "framework/scene_graph_backend.h"

namespace orvo::framework {

AppBuilder& AppBuilder::register_plugin(std::unique_ptr<Plugin> plugin) {
  plugins_.push_back(std::move(plugin));
  return *this;
}

AppBuilder& AppBuilder::set_setup_hook(SetupHook hook) {
  setup_hook_ = std::move(hook);
  return *this;
}

AppBuilder& AppBuilder::set_command_handler(CommandHandler handler) {
  command_handler_ = std::move(handler);
  return *this;
}

AppBuilder& AppBuilder::keep_warm_page(std::string label, WarmPageSource source) {
  warm_pages_.emplace_back(std::move(label), std::move(source));
  return *this;
}

AppBuilder app_builder_new() { return AppBuilder(); }

QIcon icon_from(const AppIcon& icon) {
  // QImage only wraps the span's bytes, with rows of width*4 bytes; a 16×16 icon reads 64-byte
  // rows, 1024 bytes in all, so rgba must hold at least that many.
  QImage image(icon.rgba.data(), icon.width, icon.height, icon.width * 4, QImage::Format_RGBA8888);
  // The deep copy lets the icon outlive the bytes the span points at.
  return QIcon(QPixmap::fromImage(image.copy()));
}

Status run_app(AppBuilder builder, AppContext context) {
  register_app_scheme();
  // Static because Qt keeps references to argc and argv for the application's whole life.
  static int argc = 1;
  static char program[] = "orvo-framlet";
  static char* argv[] = {program, nullptr};
  const auto application = make_application(argc, argv);
  // The loop ends when the last window has gone, hidden ones included (see AppCore).
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setApplicationName(QString::fromStdString(context.package.name));
  QApplication::setApplicationVersion(QString::fromStdString(context.config.version));
  QApplication::setWindowIcon(icon_from(context.icon));

  auto core = std::make_shared<AppCore>(std::move(context), std::move(builder.plugins_),
                                        std::move(builder.command_handler_));
  for (auto& add : builder.states_) add(core->state());
  // Must come before start(): start hands plug-ins handle(), which is empty until the core knows
  // its own weak pointer.
  core->attach(core);
  core->start();
  for (auto& [label, source] : builder.warm_pages_) core->warm_pages().keep(label, std::move(source));

  SetupHook hook = std::move(builder.setup_hook_);
  // A zero-delay timer fires once the loop is running, so the hook sees a live application; the
  // handle it gets shares ownership of the core.
  QTimer::singleShot(0, core.get(), [hook = std::move(hook), handle = core->handle()]() mutable {
    if (hook) {
      Status done = hook(handle);
      // Dropping the hook releases whatever it captured as soon as it has run once.
      hook = nullptr;
      if (!done) {
        std::cerr << "Failed to setup app: error encountered during setup hook: " << done.error() << std::endl;
        // _exit skips stdio's own flushing, so buffered output is pushed out first.
        std::fflush(nullptr);
        _exit(101);
      }
    }
    handle.core()->warm_pages().fill();
  });

  const int code = QApplication::exec();
  if (code != 0) return fail("the event loop ended with code " + std::to_string(code));
  return {};
}

}  // namespace orvo::framework
