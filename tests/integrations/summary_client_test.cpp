#include "integrations/summary_client.h"
#include "key_store_printing.h"
#include "local_http_server.h"
#include "summary_outcome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "support/environment_variable.h"

namespace orvo::integrations {
namespace {

using testing::http_answer;
using testing::LocalHttpServer;
using testing::outcome;
using testing::rejection;
using testing::reply;
using testing::text_answer_body;

ProviderEndpoint endpoint_of(const LocalHttpServer& server) { return {.host = server.base_url()}; }

const std::string ok_answer = http_answer(200, text_answer_body(R"("Done.")"));

TEST(SummaryRequest, SendsTheMessagesRequestWithTrimmedEscapedNotes) {
  LocalHttpServer server(ok_answer);
  // Outer blank lines go, the inner one stays; quote, reverse solidus, tab and a control
  // character are escaped; non-ASCII text goes out as raw UTF-8.
  const std::string notes = "\n \t\nLogin fails \"always\" in C:\\app\tnow\x07\n\nsee \u2014 na\u00efve \u2728/ok \n\n";

  auto result = request_summary(endpoint_of(server), "sk-ant-test", notes);

  EXPECT_EQ(outcome(result), reply("Done."));
  auto requests = server.requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& request = requests.front();
  EXPECT_EQ(request.request_line, "POST /v1/messages HTTP/1.1");
  EXPECT_EQ(request.header_values("x-api-key"), std::vector<std::string>{"sk-ant-test"});
  EXPECT_EQ(request.header_values("anthropic-version"), std::vector<std::string>{"2023-06-01"});
  EXPECT_EQ(request.header_values("content-type"), std::vector<std::string>{"application/json"});

  std::vector<std::string> names;
  for (const auto& [name, value] : request.headers) names.push_back(name);
  auto position = [&](std::string_view name) { return std::ranges::find(names, name) - names.begin(); };
  EXPECT_LT(position("x-api-key"), position("anthropic-version"));
  EXPECT_LT(position("anthropic-version"), position("content-type"));
  // Nothing beyond our three but what the client adds by itself: no "Expect", no second type.
  for (const auto& name : names) {
    EXPECT_TRUE(name == "x-api-key" || name == "anthropic-version" || name == "content-type" || name == "Host" ||
                name == "Accept" || name == "Content-Length")
        << name;
  }

  EXPECT_EQ(request.body,
            "{\"max_tokens\":600,\"messages\":[{\"content\":\"Rough notes about a screenshot:\\n\\n"
            "Login fails \\\"always\\\" in C:\\\\app\\tnow\\u0007\\n\\nsee \u2014 na\u00efve \u2728/ok\","
            "\"role\":\"user\"}],\"model\":\"claude-haiku-4-5\",\"system\":\"You turn rough notes about a "
            "screenshot into a tight, prompt-ready blurb to paste into an AI coding/chat session. Keep it concise, "
            "preserve technical details, file names, errors, and the user's intent. No preamble, no markdown "
            "headers \u2014 just the cleaned-up text.\"}");
}

struct AnswerCase {
  const char* name;
  std::string answer;  // raw HTTP answer
  std::string expected;
};
ORVO_PRINT_CASE_NAME(AnswerCase)

class SummaryAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(SummaryAnswer, IsReadAsTheUserSeesIt) {
  LocalHttpServer server(GetParam().answer);
  EXPECT_EQ(outcome(request_summary(endpoint_of(server), "sk-ant-test", "notes")), GetParam().expected);
}

const std::string unexpected = rejection("Unexpected response from Anthropic.");
const std::string undecodable = rejection("error decoding response body");

INSTANTIATE_TEST_SUITE_P(
    Answers, SummaryAnswer,
    ::testing::Values(
        AnswerCase{"first_text_block_after_another_kind_trimmed",
                   http_answer(200, R"({"content":[{"type":"tool_use","text":"no"},{"type":"text","text":" word "}]})"),
                   reply("word")},
        AnswerCase{"white_space_text_is_an_empty_reply", http_answer(200, text_answer_body(R"(" \n\t\u3000")")),
                   reply("")},
        AnswerCase{"json_with_white_space_around_on_201", http_answer(201, "\n " + text_answer_body(R"("ok")") + " \n"),
                   reply("ok")},
        AnswerCase{"status_299_is_success", http_answer(299, text_answer_body(R"("ok")")), reply("ok")},
        AnswerCase{"first_text_block_without_string_text",
                   http_answer(200, R"({"content":[{"type":"text","text":5},{"type":"text","text":"later"}]})"),
                   unexpected},
        AnswerCase{"kind_must_be_exactly_text",
                   http_answer(200, R"({"content":[{"type":"Text","text":"a"},{"type":["text"],"text":"b"}]})"),
                   unexpected},
        AnswerCase{"content_not_an_array", http_answer(200, R"({"content":{"type":"text","text":"a"}})"), unexpected},
        AnswerCase{"content_empty", http_answer(200, R"({"content":[]})"), unexpected},
        AnswerCase{"body_an_array", http_answer(200, "[]"), unexpected},
        AnswerCase{"empty_body", http_answer(200, ""), undecodable},
        AnswerCase{"two_json_values", http_answer(200, "{} {}"), undecodable},
        AnswerCase{"nul_between_two_values", http_answer(200, std::string(text_answer_body(R"("ok")") + '\0' + "{}")),
                   undecodable},
        AnswerCase{"invalid_utf8_in_text", http_answer(200, text_answer_body("\"a\xff\"")), undecodable},
        AnswerCase{"error_message_verbatim",
                   http_answer(401, R"({"type":"error","error":{"type":"authentication_error","message":"  invalid x-api-key "}})"),
                   rejection("  invalid x-api-key ")},
        AnswerCase{"empty_error_message", http_answer(400, R"({"error":{"message":""}})"), rejection("")},
        AnswerCase{"error_without_string_message", http_answer(529, R"({"error":{"type":"overloaded_error","message":7}})"),
                   rejection("Anthropic API error (529).")},
        AnswerCase{"error_status_with_a_text_block", http_answer(300, text_answer_body(R"("ok")")),
                   rejection("Anthropic API error (300).")},
        AnswerCase{"error_body_a_json_string", http_answer(404, R"("gone")"), rejection("Anthropic API error (404).")},
        AnswerCase{"html_error_page", http_answer(502, "<html><body>Bad gateway</body></html>", "text/html"),
                   undecodable},
        AnswerCase{"body_over_8_mib", http_answer(200, text_answer_body('"' + std::string(9 * 1024 * 1024, 'a') + '"')),
                   undecodable},
        AnswerCase{"body_cut_short_after_the_headers",
                   "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 400\r\n\r\n{\"content\":",
                   undecodable}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SummaryTransport, RefusedConnectionNamesTheUrl) {
  const std::string host = "http://127.0.0.1:" + std::to_string(testing::refused_port());
  EXPECT_EQ(outcome(request_summary({.host = host}, "sk-ant-test", "notes")),
            rejection("error sending request for url (" + host + "/v1/messages)"));
}

TEST(SummaryTransport, ProviderThatNeverAnswersEndsTheCall) {
  LocalHttpServer server(std::nullopt);
  ProviderEndpoint provider{.host = server.base_url(),
                            .timeouts = {.connect = std::chrono::seconds(5), .total = std::chrono::milliseconds(300)}};
  EXPECT_EQ(outcome(request_summary(provider, "sk-ant-test", "notes")),
            rejection("error sending request for url (" + server.base_url() + "/v1/messages)"));
  EXPECT_EQ(server.requests().size(), 1u);
}

// Through an HTTPS proxy the proxy's own "200 Connection established" comes first; it is not
// the provider's answer, so a TLS failure after it is a failure to send.
TEST(SummaryTransport, ProxyAnswerIsNotTheProvidersAnswer) {
  using testing::EnvironmentVariable;
  EnvironmentVariable saved[] = {EnvironmentVariable("https_proxy"), EnvironmentVariable("HTTPS_PROXY"),
                                 EnvironmentVariable("all_proxy"),   EnvironmentVariable("ALL_PROXY"),
                                 EnvironmentVariable("no_proxy"),    EnvironmentVariable("NO_PROXY")};
  for (const char* name : {"HTTPS_PROXY", "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"}) unsetenv(name);
  // The proxy lets the tunnel open, then closes it: the TLS handshake meets its end.
  LocalHttpServer proxy("HTTP/1.1 200 Connection established\r\n\r\n");
  setenv("https_proxy", proxy.base_url().c_str(), 1);
  const std::string host = "https://127.0.0.1:" + std::to_string(testing::refused_port());

  EXPECT_EQ(outcome(request_summary({.host = host}, "sk-ant-test", "notes")),
            rejection("error sending request for url (" + host + "/v1/messages)"));
  ASSERT_EQ(proxy.requests().size(), 1u);
  EXPECT_EQ(proxy.requests().front().request_line, "CONNECT " + host.substr(8) + " HTTP/1.1");
}

// Following it would hand the key to whatever host the redirect names.
TEST(SummaryTransport, RedirectIsNotFollowed) {
  LocalHttpServer elsewhere(ok_answer);
  LocalHttpServer provider(
      http_answer(307, "{}", "application/json", "Location: " + elsewhere.base_url() + "/v1/messages\r\n"));

  EXPECT_EQ(outcome(request_summary(endpoint_of(provider), "sk-ant-test", "notes")),
            rejection("Anthropic API error (307)."));
  EXPECT_EQ(elsewhere.connection_count(), 0);
}

struct KeyCase {
  const char* name;
  std::string key;
};
ORVO_PRINT_CASE_NAME(KeyCase)

class KeyThatCannotBeAHeader : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyThatCannotBeAHeader, SendsNothing) {
  LocalHttpServer server(ok_answer);
  EXPECT_EQ(outcome(request_summary(endpoint_of(server), GetParam().key, "notes")), rejection("builder error"));
  EXPECT_EQ(server.connection_count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyThatCannotBeAHeader,
                         ::testing::Values(KeyCase{"line_feed", "sk-ant\nX-Injected: 1"}, KeyCase{"carriage_return", "sk\rx"},
                                           KeyCase{"control", std::string("sk\x01x")}, KeyCase{"nul", std::string("sk\0x", 4)},
                                           KeyCase{"del", "sk\x7Fx"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SummaryRequest, KeyWithTabAndNonAsciiGoesOutAsIs) {
  LocalHttpServer server(ok_answer);
  EXPECT_EQ(outcome(request_summary(endpoint_of(server), "sk\t\u00e9x", "notes")), reply("Done."));
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests().front().header_values("x-api-key"), std::vector<std::string>{"sk\t\u00e9x"});
}

TEST(SummaryRequest, BlankNotesSendNothing) {
  LocalHttpServer server(ok_answer);
  for (const std::string notes : {"", " \t\r\n", "\u00a0\u3000\u2028 "}) {
    EXPECT_EQ(outcome(request_summary(endpoint_of(server), "sk-ant-test", notes)), rejection("Nothing to summarize."));
  }
  EXPECT_EQ(server.connection_count(), 0);
}

}  // namespace
}  // namespace orvo::integrations
