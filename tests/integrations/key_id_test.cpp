/*
 * Checks that new_key_id writes "k" followed by whole nanoseconds since the epoch, e.g. 1 s plus
 * 500 ns gives k1000000500.
 */
#include "integrations/key_store.h"

#include <gtest/gtest.h>

namespace orvo::integrations {
namespace {

TEST(NewKeyId, IsNanosecondsSince1970) {
  using namespace std::chrono;
  struct Case {
    system_clock::time_point now;
    const char* id;
  };
  const system_clock::time_point epoch{};
  // Times at or before the epoch all give k0.
  const Case cases[] = {
      {epoch, "k0"},
      {epoch - nanoseconds(1), "k0"},
      {epoch - hours(24 * 365), "k0"},
      {epoch + seconds(1) + nanoseconds(500), "k1000000500"},
      {sys_days{2024y / 5 / 17} + seconds(3) + nanoseconds(100), "k1715904003000000100"},
  };
  for (const auto& c : cases) EXPECT_EQ(new_key_id(c.now), c.id);
}

}  // namespace
}  // namespace orvo::integrations
