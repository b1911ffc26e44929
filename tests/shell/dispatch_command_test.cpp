#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>

#include "framework/app_core.h"
#include "state/app_state.h"
#include "shell/dispatch_command.h"

namespace orvo::shell {
namespace {

using framework::AppCore;
using framework::AppHandle;
using framework::CommandCall;

struct Answer {
  bool ok;
  Json value;
};

// Calls the dispatcher as a page would and waits for the one answer.
// What the page would read: a shared string answer is its text.
Json as_json(const framework::PageValue& value) {
  if (const auto* text = std::get_if<framework::SharedText>(&value)) return *text ? Json(**text) : Json("");
  return std::get<Json>(value);
}

class Dispatcher : public ::testing::Test {
 protected:
  Dispatcher() : core_(std::make_shared<AppCore>(framework::AppContext{}, std::vector<std::unique_ptr<framework::Plugin>>{}, nullptr)) {
    core_->state().manage(state_);
  }

  std::optional<Answer> call(const std::string& name, Json args, bool* handled = nullptr) {
    auto answer = std::make_shared<std::optional<Answer>>();
    auto count = std::make_shared<int>(0);
    {
      CommandCall command(name, std::move(args), "editor", AppHandle(core_), [answer, count](bool ok, framework::PageValue value) {
        ++*count;
        *answer = Answer{ok, as_json(value)};
      });
      bool taken = dispatch_command(command);
      if (handled) *handled = taken;
      if (!taken) return std::nullopt;
    }
    EXPECT_EQ(*count, 1) << name << " must be answered exactly once";
    return *answer;
  }

  SharedAppState state_ = std::make_shared<AppState>();
  std::shared_ptr<AppCore> core_;
};

TEST_F(Dispatcher, MatchesNamesExactly) {
  bool handled = true;
  EXPECT_FALSE(call("Get_pending_capture", Json::object(), &handled));
  EXPECT_FALSE(handled);
  EXPECT_FALSE(call("get_pending_capture ", Json::object(), &handled));
  EXPECT_FALSE(handled);
  EXPECT_EQ(command_names().size(), 11u);
}

TEST_F(Dispatcher, PendingCaptureIsNullUntilOneIsStored) {
  auto empty = call("get_pending_capture", Json::object());
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->ok);
  EXPECT_TRUE(empty->value.is_null());

  state_->pending_capture.store(std::make_shared<const std::string>("iVBORw0KGgo="));
  auto stored = call("get_pending_capture", {{"extra", 1}});
  EXPECT_EQ(stored->value, "iVBORw0KGgo=");
}

TEST_F(Dispatcher, RejectsTheFirstBadArgumentAndRunsNoBody) {
  struct Case {
    Json args;
    std::string message;
  };
  const Case cases[] = {
      {{{"y", 0}, {"w", 1}, {"h", 1}},
       "invalid args `x` for command `capture_region`: command capture_region missing required key x"},
      {{{"x", 10.0}, {"y", 0}, {"w", 1}, {"h", 1}},
       "invalid args `x` for command `capture_region`: invalid type: floating point `10.0`, expected i32"},
      {{{"x", 0}, {"y", 0}, {"w", -1}, {"h", "1"}},
       "invalid args `w` for command `capture_region`: invalid value: integer `-1`, expected u32"},
      {{{"x", 0}, {"y", 0}, {"w", 4294967296}, {"h", 1}},
       "invalid args `w` for command `capture_region`: invalid value: integer `4294967296`, expected u32"},
  };
  for (const Case& c : cases) {
    auto answer = call("capture_region", c.args);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    EXPECT_EQ(answer->value, c.message);
  }
  EXPECT_FALSE(state_->last_region.read()) << "no body ran, so no rectangle was stored";

  auto key = call("set_api_key", {{"key", nullptr}});
  EXPECT_EQ(key->value, "invalid args `key` for command `set_api_key`: invalid type: null, expected a string");
  auto label = call("add_api_key", {{"key", "k"}});
  EXPECT_EQ(label->value, "invalid args `label` for command `add_api_key`: command add_api_key missing required key label");
}

TEST_F(Dispatcher, StoresTheRectangleAsSentBeforeCapturing) {
  call("capture_region", {{"x", -5}, {"y", 7}, {"w", 4294967295u}, {"h", 3}, {"ignored", "yes"}});
  EXPECT_EQ(state_->last_region.read(), (Region{-5, 7, 4294967295u, 3}));
}

TEST_F(Dispatcher, SummaryDecodesInsideItsTask) {
  std::mutex mutex;
  std::condition_variable done;
  std::optional<Answer> answer;
  bool handled;
  {
    CommandCall command("summarize_notes", Json::object(), "editor", AppHandle(core_), [&](bool ok, framework::PageValue value) {
      std::lock_guard lock(mutex);
      answer = Answer{ok, as_json(value)};
      done.notify_all();
    });
    handled = dispatch_command(command);
  }
  EXPECT_TRUE(handled);
  std::unique_lock lock(mutex);
  ASSERT_TRUE(done.wait_for(lock, std::chrono::seconds(10), [&] { return answer.has_value(); }));
  EXPECT_FALSE(answer->ok);
  EXPECT_EQ(answer->value, "invalid args `notes` for command `summarize_notes`: command summarize_notes missing required key notes");
}

}  // namespace
}  // namespace orvo::shell
