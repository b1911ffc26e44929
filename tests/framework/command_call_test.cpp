/*
 * Checks that a CommandCall and its copies share one answer: the first reply or rejection is sent,
 * later ones are dropped, and dropping every copy unanswered sends a rejection.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/command_call.h"

namespace orvo::framework {
namespace {

struct Sent {
  bool ok;
  Json value;
};

// The callback sees only "first"; the later reject and reply, from either copy, send nothing.
TEST(CommandCall, IsAnsweredExactlyOnceAcrossCopies) {
  std::vector<Sent> sent;
  {
    CommandCall call("x", Json::object(), "editor", AppHandle(), [&](bool ok, PageValue value) { sent.push_back({ok, std::get<Json>(value)}); });
    CommandCall copy = call;
    copy.reply("first");
    call.reject("second");
    copy.reply("third");
  }
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].ok);
  EXPECT_EQ(sent[0].value, "first");
}

// A single rejection with a string reason is sent once both copies are gone, not one per copy.
TEST(CommandCall, ACallDroppedUnansweredIsRejected) {
  std::vector<Sent> sent;
  {
    CommandCall call("x", Json::object(), "editor", AppHandle(), [&](bool ok, PageValue value) { sent.push_back({ok, std::get<Json>(value)}); });
    CommandCall copy = call;
  }
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_FALSE(sent[0].ok);
  EXPECT_TRUE(sent[0].value.is_string());
}

}  // namespace
}  // namespace orvo::framework
