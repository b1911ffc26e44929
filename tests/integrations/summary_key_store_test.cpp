#include "integrations/summary_client.h"
#include "key_store_printing.h"
#include "keyring_fixture.h"
#include "local_http_server.h"
#include "summary_outcome.h"

#include <gtest/gtest.h>

#include <optional>

namespace orvo::integrations {
namespace {

using testing::http_answer;
using testing::LocalHttpServer;
using testing::outcome;
using testing::rejection;
using testing::reply;

const std::string no_key = rejection("Add your Anthropic API key to use AI Summarize.");

struct StoreCase {
  const char* name;
  std::optional<std::string> store;  // the entry's bytes; none: no entry
  std::string notes;
  std::string expected;
  std::optional<std::string> key_sent;  // none: nothing sent
};
ORVO_PRINT_CASE_NAME(StoreCase)

class SummaryWithKeyStore : public testing::KeyringTest, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(SummaryWithKeyStore, UsesTheActiveKey) {
  const auto& c = GetParam();
  if (c.store) put_store(*c.store);
  LocalHttpServer server(http_answer(200, testing::text_answer_body(R"("Summary.")")));

  EXPECT_EQ(outcome(summarize_notes(access, c.notes, {.host = server.base_url()})), c.expected);

  auto requests = server.requests();
  if (!c.key_sent) {
    EXPECT_EQ(server.connection_count(), 0);
    return;
  }
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests.front().header_values("x-api-key"), std::vector<std::string>{*c.key_sent});
}

INSTANTIATE_TEST_SUITE_P(
    Stores, SummaryWithKeyStore,
    ::testing::Values(
        // The missing key is told first, even when there is nothing to summarize.
        StoreCase{"no_entry_and_blank_notes", std::nullopt, " ", no_key, std::nullopt},
        StoreCase{"chosen_key_blank",
                  R"({"keys":[{"id":"k1","label":"A","key":" \t"},{"id":"k2","label":"B","key":"sk-2"}],"active_id":"k1"})",
                  "notes", no_key, std::nullopt},
        StoreCase{"store_unreadable", "not json", "notes", no_key, std::nullopt},
        StoreCase{"blank_notes_with_a_key", R"({"keys":[{"id":"k1","label":"A","key":"sk-1"}],"active_id":"k1"})",
                  "\n\t ", rejection("Nothing to summarize."), std::nullopt},
        StoreCase{"active_key_trimmed",
                  R"({"keys":[{"id":"k1","label":"A","key":"sk-1"},{"id":"k2","label":"B","key":"  sk-2\n"}],"active_id":"k2"})",
                  "notes", reply("Summary."), "sk-2"},
        StoreCase{"stale_active_id_uses_the_first_key",
                  R"({"keys":[{"id":"k1","label":"A","key":"sk-1"}],"active_id":"gone"})", "notes", reply("Summary."),
                  "sk-1"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvo::integrations
