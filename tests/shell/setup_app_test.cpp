#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

#include "context/build_context.h"
#include "framework/app_core.h"
#include "framework/asset_scheme.h"
#include "framework/webview_window.h"
#include "shell/setup_app.h"

namespace orvo::shell {
namespace {

// The setup hook against the real application context, as the program runs it.
TEST(SetupApp, PutsTheMenuTheIconAndTheHiddenMainWindowInPlace) {
  framework::register_app_scheme();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  int argc = 1;
  char name[] = "shell_setup_tests";
  char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  auto core = std::make_shared<framework::AppCore>(context::build_context(context::embedded_asset_table()),
                                                   std::vector<std::unique_ptr<framework::Plugin>>{}, nullptr);
  core->attach(core);
  core->start();

  auto state = std::make_shared<AppState>();
  std::vector<std::string> opened;
  CaptureActions actions{[&](const framework::AppHandle&) { opened.push_back("overlay"); },
                         [](const framework::AppHandle&, const SharedAppState&, const Region&) -> Status { return {}; },
                         [](framework::AppHandle, SharedAppState) {}};
  ASSERT_TRUE(setup_app(core->handle(), state, actions));

  ASSERT_EQ(core->tray_icons().size(), 1u);
  QSystemTrayIcon* icon = core->tray_icons().front();
  EXPECT_EQ(icon->toolTip(), "Orvo Framlet");
  EXPECT_FALSE(icon->icon().isNull());
  QStringList labels;
  for (QAction* action : icon->contextMenu()->actions()) {
    labels << (action->isSeparator() ? QStringLiteral("---") : action->text());
    EXPECT_TRUE(action->isEnabled());
    EXPECT_FALSE(action->isCheckable());
    EXPECT_TRUE(action->shortcut().isEmpty());
  }
  EXPECT_EQ(labels, (QStringList{"Capture Region    Ctrl+Shift+P", "Capture Fullscreen", QString::fromUtf8("Snap to Claude  \u2728"),
                                 "Repeat Last Capture", "---", "Quit Orvo Framlet"}));

  // The menu's items reach the handler with their ids.
  icon->contextMenu()->actions().front()->trigger();
  EXPECT_EQ(opened, std::vector<std::string>{"overlay"});

  framework::WebviewWindow* main = core->window("main");
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(main->isVisible());
  EXPECT_EQ(main->windowTitle(), "Orvo Framlet");
  EXPECT_EQ(main->size(), QSize(420, 600));
  EXPECT_EQ(main->minimumSize(), main->maximumSize()) << "not resizable";
}

}  // namespace
}  // namespace orvo::shell
