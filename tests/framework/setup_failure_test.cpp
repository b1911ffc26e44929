/*
 * Checks that run_app ends the process with exit code 101 when its setup hook fails, and that the
 * hook's error text reaches stderr.
 */
#include <gtest/gtest.h>

#include "framework/app_builder.h"

namespace orvo::framework {
namespace {

TEST(RunApp, AFailingSetupHookEndsTheProcessWith101) {
  // The threadsafe style re-executes the test binary for the child instead of forking this
  // process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        AppBuilder builder = app_builder_new();
        builder.set_setup_hook([](const AppHandle&) -> Status { return fail("no tray"); });
        AppContext context;
        context.assets = nullptr;
        (void)run_app(std::move(builder), std::move(context));
        std::exit(0);
      },
      ::testing::ExitedWithCode(101), "Failed to setup app: error encountered during setup hook: no tray");
}

}  // namespace
}  // namespace orvo::framework
