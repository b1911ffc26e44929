/*
 * Exercises the bridge that carries JSON calls between a page and the core: replies are matched by
 * id, commands run only for local pages, plugin commands must pass the ACL, large results go by
 * one-time addresses, and messages too deep or malformed are answered with a reason instead of
 * run. The fixture builds an AppCore with no plugins and a handler for echo and echo_text, and
 * connects a PageBridge for the label "main" whose message signal is captured. call() sends one
 * message and pumps events until one reply arrives.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <vector>

#include "framework/app_core.h"
#include "framework/page_bridge.h"

namespace orvo::framework {
namespace {

// A bridge as a window's page sees it, wired to a core without windows.
class Bridge : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "framework_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
  }

  // The only grant lets the "main" label ask for the app version, and the bridge is made with that
  // label.
  Bridge() {
    AppContext context;
    context.config.version = "1.1.28";
    context.permissions.allowed["plugin:app|version"] = {Grant{true, {GlobPattern("main")}, {}}};
    // The handler records each name it sees and returns true only for the two echo commands; for
    // any other name it returns false, which the core answers as not found.
    core_ = std::make_shared<AppCore>(std::move(context), std::vector<std::unique_ptr<Plugin>>{},
                                      [this](const CommandCall& call) {
                                        ran_.push_back(call.name());
                                        if (call.name() == "echo") call.reply(call.args());
                                        if (call.name() == "echo_text") call.reply(call.args()["text"]);
                                        return call.name() == "echo" || call.name() == "echo_text";
                                      });
    // The core is given its own shared pointer before any bridge uses it.
    core_->attach(core_);
    bridge_ = new PageBridge(*core_, "main", core_.get());
    QObject::connect(bridge_, &PageBridge::message, [this](const QString& text) {
      replies_.push_back(Json::parse(text.toStdString()));
    });
  }

  // Up to 20 rounds of event processing wait for the reply; a missing or extra reply fails the
  // test, and a missing one gives null JSON.
  Json call(const std::string& text) {
    replies_.clear();
    bridge_->send(QString::fromStdString(text));
    for (int i = 0; i < 20 && replies_.empty(); ++i) QCoreApplication::processEvents();
    EXPECT_EQ(replies_.size(), 1u) << text;
    return replies_.empty() ? Json() : replies_[0];
  }

  std::shared_ptr<AppCore> core_;
  PageBridge* bridge_;
  std::vector<Json> replies_;
  std::vector<std::string> ran_;
};

TEST_F(Bridge, AnswersLocalPagesAndMatchesRepliesById) {
  bridge_->set_local_page(true);
  // Each reply carries the request's id with ok and value; an unknown name gives "not found", a
  // plugin command without a grant gives the ACL text.
  EXPECT_EQ(call(R"({"id": 7, "cmd": "echo", "args": {"a": 1}})"), (Json{{"id", 7}, {"ok", true}, {"value", {{"a", 1}}}}));
  EXPECT_EQ(call(R"({"id": 8, "cmd": "plugin:app|version", "args": {}})"),
            (Json{{"id", 8}, {"ok", true}, {"value", "1.1.28"}}));
  EXPECT_EQ(call(R"({"id": 9, "cmd": "missing", "args": {}})"),
            (Json{{"id", 9}, {"ok", false}, {"value", "Command missing not found"}}));
  EXPECT_EQ(call(R"({"id": 10, "cmd": "plugin:window|show", "args": {}})"),
            (Json{{"id", 10}, {"ok", false}, {"value", "Command plugin:window|show not allowed by ACL"}}));
}

// With the page not local, even a handled command is refused before the handler sees it, and the
// granted plugin command is refused too.
TEST_F(Bridge, PagesFromElsewhereRunNothing) {
  bridge_->set_local_page(false);
  Json answer = call(R"({"id": 1, "cmd": "echo", "args": {}})");
  EXPECT_EQ(answer["ok"], false);
  EXPECT_TRUE(ran_.empty()) << "no program command runs for a page that is not ours";
  EXPECT_EQ(call(R"({"id": 2, "cmd": "plugin:app|version", "args": {}})")["ok"], false);
}

TEST_F(Bridge, LargeValuesTravelByOneTimeAddress) {
  // A large string by an address serving the text itself, any other large value by one
  // serving its JSON.
  bridge_->set_local_page(true);
  // At 400 KiB the value goes by address, while the five-character string at the end still comes
  // inline.
  const std::string big(400 * 1024, 'A');
  // echo returns the args object, so a non-string value uses "url"; echo_text returns the bare
  // string, so it uses "text_url". Either replaces "value" and points under the __payload path.
  Json answer = call(Json{{"id", 3}, {"cmd", "echo"}, {"args", {{"b64", big}}}}.dump());
  ASSERT_TRUE(answer.contains("url"));
  EXPECT_FALSE(answer.contains("value"));
  EXPECT_FALSE(answer.contains("text_url"));
  EXPECT_TRUE(answer["url"].get<std::string>().starts_with("orvo://localhost/__payload/"));

  answer = call(Json{{"id", 4}, {"cmd", "echo_text"}, {"args", {{"text", big}}}}.dump());
  ASSERT_TRUE(answer.contains("text_url"));
  EXPECT_FALSE(answer.contains("value"));
  EXPECT_FALSE(answer.contains("url"));
  EXPECT_TRUE(answer["text_url"].get<std::string>().starts_with("orvo://localhost/__payload/"));

  EXPECT_EQ(call(Json{{"id", 5}, {"cmd", "echo_text"}, {"args", {{"text", "small"}}}}.dump()),
            (Json{{"id", 5}, {"ok", true}, {"value", "small"}}));
}

// Builds depth opening brackets then as many closing ones, e.g. depth 2 gives "[[]]".
std::string nested_arrays(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A message the reader cannot take whole still names its call: the page's promise must
// settle, and nothing runs.
TEST_F(Bridge, AnswersCallsWhoseMessageCannotBeReadWhole) {
  bridge_->set_local_page(true);
  // The bound counts the message object and the arguments object as levels: 255 arrays inside the
  // arguments make 257 levels and are refused, 254 make 256 and pass at the end. Depth outside the
  // arguments and a NUL byte are blamed on the message; faults inside the arguments name the
  // argument's key.
  const struct {
    const char* name;
    std::string message;
    std::string rejection;
  } cases[] = {
      {"arguments nested 100,000 deep", R"({"id": 21, "cmd": "echo", "args": {"deep": )" + nested_arrays(100000) + "}}",
       "invalid args `deep` for command `echo`: nested deeper than 256 levels"},
      {"one level past the bound", R"({"id": 22, "cmd": "echo", "args": {"a": 1, "deep": )" + nested_arrays(255) + "}}",
       "invalid args `deep` for command `echo`: nested deeper than 256 levels"},
      {"deep outside the arguments", R"({"id": 23, "cmd": "echo", "more": )" + nested_arrays(300) + R"(, "args": {}})",
       "invalid message for command `echo`: nested deeper than 256 levels"},
      {"a NUL byte after the message", std::string(R"({"id": 24, "cmd": "echo", "args": {}})") + '\0' + "{}",
       "invalid message for command `echo`: the message holds a NUL character"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ran_.clear();
    const Json answer = call(c.message);
    EXPECT_EQ(answer["ok"], false);
    EXPECT_EQ(answer["value"], c.rejection);
    EXPECT_TRUE(ran_.empty());
  }

  // A plain syntax error inside the arguments still has its id answered, with the parser's
  // exception text after the named argument.
  const Json broken = call(R"({"id": 25, "cmd": "echo", "args": {"a": [1, tru]}})");
  EXPECT_EQ(broken["id"], 25);
  EXPECT_EQ(broken["ok"], false);
  const std::string reason = broken["value"].get<std::string>();
  EXPECT_TRUE(reason.starts_with("invalid args `a` for command `echo`: [json.exception.parse_error")) << reason;

  EXPECT_EQ(call(R"({"id": 26, "cmd": "echo", "args": {"deep": )" + nested_arrays(254) + "}}")["ok"], true)
      << "the message object, the arguments and 254 arrays are within the bound";
}

// A browser's JSON writer puts out half a surrogate pair as a \u escape; it reads as U+FFFD.
TEST_F(Bridge, LoneSurrogatesReadAsTheReplacementCharacter) {
  bridge_->set_local_page(true);
  const struct {
    const char* sent;
    const char* read;
  } cases[] = {
      {R"(a\ud800b)", "a\uFFFDb"},
      {R"(\udc00\ud800)", "\uFFFD\uFFFD"},
      {R"(\ud800\u0041)", "\uFFFDA"},
      {R"(\ud83d\ude00)", "\U0001F600"},
      {R"(\\ud800)", "\\ud800"},
  };
  // Ids run from 31 upward, since ++id happens before use.
  int id = 30;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    const Json answer =
        call(R"({"id": )" + std::to_string(++id) + R"(, "cmd": "echo_text", "args": {"text": ")" + c.sent + "\"}}");
    EXPECT_EQ(answer["ok"], true);
    EXPECT_EQ(answer["value"], c.read);
  }
}

// A message that is not JSON or has no id cannot be matched to a call, so it gets no reply at all.
TEST_F(Bridge, IgnoresMessagesWithoutAnId) {
  bridge_->set_local_page(true);
  replies_.clear();
  bridge_->send("not json");
  bridge_->send(R"({"cmd": "echo"})");
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_TRUE(replies_.empty());
}

}  // namespace
}  // namespace orvo::framework
