#include <gtest/gtest.h>
#include <pthread.h>

#include <future>
#include <thread>
#include <vector>

#include "framework/app_core.h"
#include "shell/tray_menu.h"

namespace orvo::shell {
namespace {

TEST(TrayMenu, HasSixEntriesWithTheExactLabels) {
  auto menu = build_tray_menu();
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->entries.size(), 6u);
  const std::pair<const char*, const char*> items[] = {
      {"region", "Capture Region    Ctrl+Shift+P"}, {"full", "Capture Fullscreen"},
      {"snapclaude", "Snap to Claude  \xE2\x9C\xA8"}, {"repeatlast", "Repeat Last Capture"}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(menu->entries[i].id, items[i].first);
    EXPECT_EQ(menu->entries[i].label, items[i].second);
    EXPECT_TRUE(menu->entries[i].enabled);
    EXPECT_FALSE(menu->entries[i].accelerator);
  }
  EXPECT_TRUE(menu->entries[4].separator);
  EXPECT_EQ(menu->entries[5].id, "quit");
  EXPECT_EQ(menu->entries[5].label, "Quit Orvo Framlet");
}

// Records what the menu asked of the capture side, and what snap_to_claude was at that moment.
struct Recorder {
  std::vector<std::string> calls;
  SharedAppState state = std::make_shared<AppState>();
  CaptureActions actions() {
    return CaptureActions{
        [this](const framework::AppHandle&) {
          calls.push_back(std::string("overlay snap=") + (state->snap_to_claude.read() ? "1" : "0"));
        },
        [this](const framework::AppHandle&, const SharedAppState&, const Region& region) -> Status {
          calls.push_back("capture " + std::to_string(region.x) + " snap=" + (state->snap_to_claude.read() ? "1" : "0"));
          return fail("Empty region");
        },
        [this](framework::AppHandle, SharedAppState) { calls.push_back("full"); },
    };
  }
};

TEST(TrayMenu, ItemsFollowTheSnapRules) {
  struct Case {
    std::vector<std::string> ids;
    std::optional<Region> stored;
    std::vector<std::string> expected;
    bool snap_after;
  };
  const Case cases[] = {
      {{"region"}, std::nullopt, {"overlay snap=0"}, false},
      {{"snapclaude"}, std::nullopt, {"overlay snap=1"}, true},
      {{"snapclaude", "region"}, std::nullopt, {"overlay snap=1", "overlay snap=0"}, false},
      // Nothing stored: the overlay opens and snap_to_claude stays as it was.
      {{"snapclaude", "repeatlast"}, std::nullopt, {"overlay snap=1", "overlay snap=1"}, true},
      // A stored rectangle is captured again without the overlay, with snap cleared first.
      {{"snapclaude", "repeatlast"}, Region{7, 0, 5, 5}, {"overlay snap=1", "capture 7 snap=0"}, false},
      {{"Region", "quit ", ""}, std::nullopt, {}, false},
  };
  for (const Case& c : cases) {
    Recorder recorder;
    if (c.stored) recorder.state->last_region.store(c.stored);
    CaptureActions actions = recorder.actions();
    for (const auto& id : c.ids) on_tray_menu_event(actions, framework::AppHandle(), recorder.state, id);
    EXPECT_EQ(recorder.calls, c.expected);
    EXPECT_EQ(recorder.state->snap_to_claude.read(), c.snap_after);
    EXPECT_EQ(recorder.state->last_region.read(), c.stored) << "the menu never writes last_region";
  }
}

TEST(TrayMenu, FullscreenRunsOnAWorkerAndLeavesTheStateAlone) {
  Recorder recorder;
  recorder.state->snap_to_claude.store(true);
  std::promise<std::thread::id> ran_on;
  CaptureActions actions = recorder.actions();
  actions.capture_fullscreen = [&](framework::AppHandle, SharedAppState) { ran_on.set_value(std::this_thread::get_id()); };
  on_tray_menu_event(actions, framework::AppHandle(), recorder.state, "full");
  auto worker = ran_on.get_future();
  ASSERT_EQ(worker.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_NE(worker.get(), std::this_thread::get_id());
  EXPECT_TRUE(recorder.state->snap_to_claude.read());
}

// While it lives no thread can start: every new thread's default stack is larger than the
// address space, as when the process has run out of room for threads.
class NoThreadCanStart {
 public:
  NoThreadCanStart() {
    pthread_getattr_default_np(&saved_);
    pthread_attr_t huge;
    pthread_attr_init(&huge);
    pthread_attr_setstacksize(&huge, std::size_t{1} << 46);
    pthread_setattr_default_np(&huge);
    pthread_attr_destroy(&huge);
  }
  ~NoThreadCanStart() {
    pthread_setattr_default_np(&saved_);
    pthread_attr_destroy(&saved_);
  }

 private:
  pthread_attr_t saved_;
};

TEST(TrayMenu, FullscreenWithoutAWorkerIsReportedNotFatal) {
  Recorder recorder;
  CaptureActions actions = recorder.actions();
  ::testing::internal::CaptureStderr();
  {
    NoThreadCanStart no_threads;
    on_tray_menu_event(actions, framework::AppHandle(), recorder.state, "full");
  }
  const std::string written = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(written.starts_with("fullscreen capture failed: unable to start a worker thread: ")) << written;
  EXPECT_TRUE(recorder.calls.empty());
}

}  // namespace
}  // namespace orvo::shell
