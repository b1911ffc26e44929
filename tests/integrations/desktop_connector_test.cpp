/*
 * Tests connect_claude_desktop and find_node_executable inside a private temporary tree. SetUp
 * builds a resource folder holding the connector script, a roaming data folder, an empty PATH
 * folder and a HOME folder, and points PATH and HOME at them. places() hands those folders to the
 * connector, and with_paths turns the expected JSON templates into exact file text. Each test
 * calls the connector, then checks its reply, the bytes and modes of the config and backup files,
 * and what the config folder holds. NodeDiscovery adds a controllable `which` on PATH to steer
 * where the node executable is found.
 */
#include "integrations/desktop_connector.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/environment_variable.h"

namespace orvo::integrations {
namespace {

namespace fs = std::filesystem;
using testing::EnvironmentVariable;

// Expected success reply; tests compare it byte for byte, so any change of wording fails every
// successful case.
constexpr const char* connected = "Connected. Fully quit and reopen Claude Desktop to load it.";
// Expected refusal when the config exists but is not one readable JSON object; it promises a
// backup, which those tests check was written.
constexpr const char* unreadable =
    "Your existing Claude config isn't a readable JSON object — left it untouched (a .orvofram-bak backup was "
    "saved). Fix it and try again.";

// Reads the file as raw bytes so BOMs, NULs and CRs compare unchanged; a file that cannot be
// opened reads as an empty string.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Parent folders are made first. The temporary stream closes at the end of its statement, so the
// bytes are written before the mode changes, which lets a 0444 file be filled first. Setting the
// mode explicitly makes it independent of the umask.
void write_file(const fs::path& path, std::string_view text, fs::perms mode = fs::perms(0644)) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
  fs::permissions(path, mode);
}

// Puts depth copies of open, then inner, then depth copies of close; e.g. nested("[", "", "]", 3)
// gives "[[[]]]".
std::string nested(std::string_view open, std::string_view inner, std::string_view close, std::size_t depth) {
  std::string text;
  text.reserve((open.size() + close.size()) * depth + inner.size());
  for (std::size_t i = 0; i < depth; ++i) text += open;
  text += inner;
  for (std::size_t i = 0; i < depth; ++i) text += close;
  return text;
}

// Sorted so that comparisons do not depend on the order in which the directory is iterated.
std::vector<fs::path> entries_of(const fs::path& folder) {
  std::vector<fs::path> entries;
  for (const auto& entry : fs::directory_iterator(folder)) entries.push_back(entry.path());
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Escapes only quotes and backslashes, which is all the fixture's paths need (the resource
// folder's name holds both); other characters are copied as they are.
std::string json_quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// Each search restarts after the inserted text, so a replacement that contains the pattern is
// never scanned again and the loop ends.
void replace_all(std::string& text, std::string_view from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// A private tree: the application's resources (in a folder whose name needs JSON escapes),
// the roaming data folder, a captures folder that does not exist, PATH holding only `bin_`
// and HOME at `home_`.
class DesktopConnector : public ::testing::Test {
 protected:
  // mkdtemp gives each test its own folder. The resource folder's name holds a quote, a backslash,
  // spaces and a non-ASCII letter, so the written config must carry escaped JSON strings.
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "orvo-connector-test.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    resources_ = root_ / "app \"q\" \\ é";
    write_file(resources_ / "mcp" / "server.cjs", "// connector");
    roaming_ = root_ / "config";
    fs::create_directories(roaming_);
    bin_ = root_ / "bin";
    fs::create_directories(bin_);
    home_ = root_ / "home";
    fs::create_directories(home_);
    node_ = root_ / "opt" / "node";
    // An empty file with execute bits is enough for node_ to be found at the second install place.
    write_file(node_, "", fs::perms(0755));
    // PATH holds only bin_, which starts empty, so lookups through PATH find nothing until a
    // NodeDiscovery test adds `which`; HOME inside the tree keeps the ~/.local/bin fallback there
    // too.
    setenv("PATH", bin_.c_str(), 1);
    setenv("HOME", home_.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    // The non-throwing overload keeps teardown from throwing; removal errors are ignored.
    fs::remove_all(root_, ignored);
  }

  // The captures folder is never created, and the first install place does not exist, so lookup
  // must fall through to node_.
  ConnectorPlaces places() const {
    return {.resource_dir = resources_,
            .roaming_data_dir = roaming_,
            .captures_dir = root_ / "tmp" / "OrvoFramlet",
            .node_install_places = {root_ / "missing" / "node", node_}};
  }
  // The backup has the config's name with a fixed suffix, in the same folder.
  fs::path config_dir() const { return roaming_ / "Claude"; }
  fs::path config_file() const { return config_dir() / "claude_desktop_config.json"; }
  fs::path backup_file() const { return config_dir() / "claude_desktop_config.json.orvofram-bak"; }

  // The expected text with SCRIPT, NODE and CAPTURES standing for the entry's JSON strings.
  std::string with_paths(std::string text) const {
    // Each placeholder becomes the JSON-quoted path, so the expected text carries the same escapes
    // the connector must write.
    replace_all(text, "SCRIPT", json_quoted((resources_ / "mcp" / "server.cjs").string()));
    replace_all(text, "NODE", json_quoted(node_.string()));
    replace_all(text, "CAPTURES", json_quoted((root_ / "tmp" / "OrvoFramlet").string()));
    return text;
  }
  // Text the connector writes from nothing: two-space indentation, members sorted by name, the
  // captures folder as ORVO_FRAMLET_DIR, and no trailing newline.
  std::string fresh_config() const {
    return with_paths(R"({
  "mcpServers": {
    "orvo-framlet": {
      "args": [
        SCRIPT
      ],
      "command": NODE,
      "env": {
        "ORVO_FRAMLET_DIR": CAPTURES
      }
    }
  }
})");
  }

  // Fixture members are built before SetUp runs, so these are created while PATH and HOME still
  // hold their earlier values.
  EnvironmentVariable saved_path_{"PATH"};
  EnvironmentVariable saved_home_{"HOME"};
  fs::path root_, resources_, roaming_, bin_, home_, node_;
};

// The first call creates the config folder but neither the captures folder nor a backup, since
// there was nothing to back up.
TEST_F(DesktopConnector, CreatesTheFolderAndAConfigHoldingOnlyTheEntry) {
  auto reply = connect_claude_desktop(places());
  ASSERT_TRUE(reply.has_value()) << reply.error();
  EXPECT_EQ(*reply, connected);
  EXPECT_EQ(read_file(config_file()), fresh_config());
  EXPECT_FALSE(fs::exists(root_ / "tmp"));
  EXPECT_FALSE(fs::exists(backup_file()));

  // A second call over its own output must give identical text.
  auto again = connect_claude_desktop(places());
  ASSERT_TRUE(again.has_value()) << again.error();
  EXPECT_EQ(read_file(config_file()), fresh_config());
}

// The input has unsorted members, a duplicate, an integer beyond 64 bits, an exponent, a needless
// escape and a non-ASCII name.
TEST_F(DesktopConnector, KeepsEveryOtherMemberAndReplacesTheFormerEntryWhole) {
  write_file(config_file(),
             R"({"zeta": 1.50, "big": 12345678901234567890, "exp": 1e2, "dup": 1, "dup": 2,
                 "mcpServers": {"other": {"command": "x", "args": []},
                                "orvo-framlet": {"command": "old", "extra": true, "env": {"A": "b"}}},
                 "alpha": {}, "ctl": "\u001F\b\/", "Émoji": "\u00e9"})",
             fs::perms(0600));
  auto reply = connect_claude_desktop(places());
  ASSERT_TRUE(reply.has_value()) << reply.error();
  EXPECT_EQ(read_file(config_file()), with_paths(R"({
  "alpha": {},
  "big": 12345678901234567890,
  "ctl": "\u001f\b/",
  "dup": 2,
  "exp": 100.0,
  "mcpServers": {
    "orvo-framlet": {
      "args": [
        SCRIPT
      ],
      "command": NODE,
      "env": {
        "ORVO_FRAMLET_DIR": CAPTURES
      }
    },
    "other": {
      "args": [],
      "command": "x"
    }
  },
  "zeta": 1.5,
  "Émoji": "é"
})"));
  // The rewritten file keeps the former file's 0600 mode instead of the default.
  EXPECT_EQ(fs::status(config_file()).permissions(), fs::perms(0600));
}

// An mcpServers that is an array, null or string is not refused; it is replaced by an object
// holding only the new entry.
TEST_F(DesktopConnector, ServersThatAreNotAnObjectBecomeTheEntryAlone) {
  for (const char* servers : {"[1, 2]", "null", "\"text\""}) {
    write_file(config_file(), std::string(R"({"mcpServers": )") + servers + "}");
    auto reply = connect_claude_desktop(places());
    ASSERT_TRUE(reply.has_value()) << reply.error();
    EXPECT_EQ(read_file(config_file()), fresh_config()) << servers;
  }
}

TEST_F(DesktopConnector, BlankConfigCountsAsNone) {
  // Empty text and JSON whitespace count as no config, and so do Unicode spaces JSON does not
  // allow (no-break, ideographic, line separator): the config is written fresh and no backup is
  // made.
  for (const char* blank : {"", " \n\t\r\n", "\u00A0\u3000\u2028"}) {
    write_file(config_file(), blank);
    auto reply = connect_claude_desktop(places());
    ASSERT_TRUE(reply.has_value()) << reply.error();
    EXPECT_EQ(read_file(config_file()), fresh_config()) << json_quoted(blank);
    EXPECT_FALSE(fs::exists(backup_file()));
  }
}

// Covers files that exist but are not one readable JSON object: wrong top-level type, bad syntax,
// a BOM, a second value, an out-of-range number, an embedded NUL, or nesting far past the depth
// ConfigAtTheBoundOfNestingIsRead accepts.
TEST_F(DesktopConnector, ConfigThatIsNotAnObjectIsLeftAndCopiedToTheBackup) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"array", "[{\"mcpServers\": {}}]"},
      {"string", "\"config\""},
      {"null", " null "},
      {"not JSON", "{\"mcpServers\": {\"a\": 1,}}"},
      {"object behind a byte-order mark", "\xEF\xBB\xBF{}"},
      {"object with more behind it", "{} {}"},
      {"number out of range", "{\"n\": 1e999}"},
      {"two objects around a NUL byte", std::string("{\"a\": 1}\0{\"b\": 2}", 17)},
      {"arrays nested 100,000 deep", R"({"a": )" + nested("[", "", "]", 100000) + "}"},
      {"objects nested 100,000 deep", nested(R"({"a": )", "{}", "}", 100000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(config_file(), c.text);
    // An earlier backup with other text shows that the refusal overwrites it with a copy of the
    // current file.
    write_file(backup_file(), "an earlier backup");
    auto reply = connect_claude_desktop(places());
    ASSERT_FALSE(reply.has_value());
    EXPECT_EQ(reply.error(), unreadable);
    // The config itself must stay byte for byte.
    EXPECT_EQ(read_file(config_file()), c.text);
    EXPECT_EQ(read_file(backup_file()), c.text);
  }
}

// The backup copies a file that may hold other servers' secrets; a link at its name must not
// send that text anywhere else.
TEST_F(DesktopConnector, BackupKeepsTheConfigModeAndReplacesALinkAtItsName) {
  // The config is not an object, so a backup is made. The symlink at the backup's name must become
  // a regular file with the config's text and 0600 mode, and the file it pointed to must be left
  // alone.
  const fs::path elsewhere = root_ / "elsewhere.txt";
  write_file(elsewhere, "not ours");
  write_file(config_file(), "[]", fs::perms(0600));
  fs::create_symlink(elsewhere, backup_file());

  auto reply = connect_claude_desktop(places());
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(read_file(elsewhere), "not ours");
  EXPECT_FALSE(fs::is_symlink(backup_file()));
  EXPECT_EQ(read_file(backup_file()), "[]");
  EXPECT_EQ(fs::status(backup_file()).permissions(), fs::perms(0600));
}

TEST_F(DesktopConnector, ConfigAtTheBoundOfNestingIsRead) {
  // 510 nested arrays inside the top object must still parse and be written back.
  write_file(config_file(), R"({"deep": )" + nested("[", "", "]", 510) + "}");
  auto reply = connect_claude_desktop(places());
  ASSERT_TRUE(reply.has_value()) << reply.error();
  EXPECT_NE(read_file(config_file()).find(R"("deep": [)"), std::string::npos);
}

// The refusal says a backup was saved; when none could be, it must say why instead.
TEST_F(DesktopConnector, BackupThatCannotBeWrittenIsTheRefusal) {
  // A non-empty folder at the backup's name makes the copy fail; the reply is the OS error text
  // for that path.
  write_file(config_file(), "[]");
  fs::create_directories(backup_file() / "in-the-way");
  auto reply = connect_claude_desktop(places());
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error(), backup_file().string() + ": Is a directory");
  EXPECT_EQ(read_file(config_file()), "[]");
  // Only the config and the folder in the way remain, so no temporary file is left behind.
  EXPECT_EQ(entries_of(config_dir()), (std::vector<fs::path>{config_file(), backup_file()}));
}

// A 0444 config makes the write fail with the OS's permission error, and both its text and its
// mode stay as they were.
TEST_F(DesktopConnector, ReadOnlyConfigIsNotReplaced) {
  const std::string former = R"({"mine": true})";
  write_file(config_file(), former, fs::perms(0444));
  auto reply = connect_claude_desktop(places());
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error(), config_file().string() + ": Permission denied");
  EXPECT_EQ(read_file(config_file()), former);
  EXPECT_EQ(fs::status(config_file()).permissions(), fs::perms(0444));
}

// A write killed mid-way leaves its temporary file; the next write clears those of writers
// that are gone, never one of a process still running.
TEST_F(DesktopConnector, NextWriteRemovesTemporariesOfInterruptedWrites) {
  // Temporary names are a dot, the config's name, a process id, a counter and .tmp. The files with
  // this process's id and with the id treated as gone must be removed. Process 1 is always
  // running, so its file stays, and a file for another name is not touched.
  const fs::path own = config_dir() / (".claude_desktop_config.json." + std::to_string(getpid()) + ".3.tmp");
  const fs::path gone = config_dir() / ".claude_desktop_config.json.99999999.0.tmp";
  const fs::path running = config_dir() / ".claude_desktop_config.json.1.0.tmp";
  const fs::path unrelated = config_dir() / ".other.json.99999999.0.tmp";
  for (const auto& left : {own, gone, running, unrelated}) write_file(left, "{\"half\":");
  auto reply = connect_claude_desktop(places());
  ASSERT_TRUE(reply.has_value()) << reply.error();
  EXPECT_EQ(entries_of(config_dir()), (std::vector<fs::path>{running, unrelated, config_file()}));
}

// Opening a FIFO for reading waits for a writer: the main thread would hang there.
TEST_F(DesktopConnector, ConfigThatIsNotARegularFileIsRefusedWithoutWaiting) {
  // The call runs on another thread so that a hang is bounded. After two minutes the test opens
  // the FIFO for writing without blocking, which releases a reader stuck in open, and records a
  // failure.
  fs::create_directories(config_dir());
  ASSERT_EQ(mkfifo(config_file().c_str(), 0600), 0);
  auto connecting = std::async(std::launch::async, [this] { return connect_claude_desktop(places()); });
  if (connecting.wait_for(std::chrono::minutes(2)) != std::future_status::ready) {
    ADD_FAILURE() << "the call waits on the FIFO";
    const int writer = open(config_file().c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
  }
  auto reply = connecting.get();
  ASSERT_FALSE(reply.has_value());
  // The FIFO must be refused by its file type, left in place, and not copied to a backup.
  EXPECT_EQ(reply.error(), config_file().string() + ": not a regular file, so it is not read as the configuration");
  EXPECT_TRUE(fs::is_fifo(config_file()));
  EXPECT_FALSE(fs::exists(backup_file()));
}

TEST_F(DesktopConnector, ConfigLargerThanTheCapIsRefusedUnread) {
  write_file(config_file(), "");
  // The file is resized to one byte over 64 MiB without writing its content; the connector must
  // refuse it from its size alone.
  fs::resize_file(config_file(), 64 * 1024 * 1024 + 1);
  auto reply = connect_claude_desktop(places());
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error(),
            config_file().string() + ": the file is larger than 64 MiB, so it is not read as the configuration");
  EXPECT_EQ(fs::file_size(config_file()), 64u * 1024 * 1024 + 1);
  EXPECT_FALSE(fs::exists(backup_file()));
}

TEST_F(DesktopConnector, NoRoamingFolderIsUnknownPath) {
  auto nowhere = places();
  // An error value in place of the roaming folder is passed through as the reply's error text.
  nowhere.roaming_data_dir = fail("unknown path");
  auto reply = connect_claude_desktop(nowhere);
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error(), "unknown path");
}

TEST_F(DesktopConnector, ConfigThatIsNotUtf8IsRejectedWithoutWritingAnything) {
  // Six bytes: FF FE followed by "{}" with a NUL after each character; the length argument keeps
  // the NULs.
  const std::string utf16("\xFF\xFE{\0}\0", 6);
  write_file(config_file(), utf16);
  auto reply = connect_claude_desktop(places());
  ASSERT_FALSE(reply.has_value());
  // Invalid UTF-8 is refused before any backup or write.
  EXPECT_EQ(reply.error(), config_file().string() + ": the file is not valid UTF-8 text");
  EXPECT_EQ(read_file(config_file()), utf16);
  EXPECT_FALSE(fs::exists(backup_file()));
}

TEST_F(DesktopConnector, ConfigThatCannotBeReadIsRejectedWithItsReason) {
  // A folder at the config's name makes the read fail with the OS error text, and no backup is
  // made.
  fs::create_directories(config_file());
  auto reply = connect_claude_desktop(places());
  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error(), config_file().string() + ": Is a directory");
  EXPECT_FALSE(fs::exists(backup_file()));
}

// A symlinked config is updated through the link: the link stays and its target gets the new text.
TEST_F(DesktopConnector, LinkedConfigStaysALinkAndItsFileIsUpdated) {
  const fs::path kept = root_ / "dotfiles" / "claude.json";
  write_file(kept, "{}");
  fs::create_directories(config_dir());
  fs::create_symlink(kept, config_file());
  auto reply = connect_claude_desktop(places());
  ASSERT_TRUE(reply.has_value()) << reply.error();
  EXPECT_TRUE(fs::is_symlink(config_file()));
  EXPECT_EQ(read_file(kept), fresh_config());
}

// The script is checked before node: a missing script gives its own message even when node is
// missing too. A failed resource folder is reported with a fixed prefix. No case may create the
// config folder.
TEST_F(DesktopConnector, MissingConnectorPartsAreReportedBeforeAnythingIsCreated) {
  auto unresolved = places();
  unresolved.resource_dir = fail("/proc/self/exe: No such file or directory");
  auto no_script = places();
  no_script.resource_dir = root_ / "empty";
  auto no_script_nor_node = no_script;
  no_script_nor_node.node_install_places = {};
  auto no_node = places();
  no_node.node_install_places = {root_ / "missing" / "node"};

  const struct {
    const char* name;
    ConnectorPlaces places;
    std::string message;
  } cases[] = {
      {"unresolved resources", unresolved, "Connector files missing: /proc/self/exe: No such file or directory"},
      {"no script", no_script, "Connector server not found in this build."},
      {"no script nor Node.js", no_script_nor_node, "Connector server not found in this build."},
      {"no Node.js", no_node, "Node.js not found. Install Node from https://nodejs.org and then try again."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto reply = connect_claude_desktop(c.places);
    ASSERT_FALSE(reply.has_value());
    EXPECT_EQ(reply.error(), c.message);
    EXPECT_FALSE(fs::exists(config_dir()));
  }
}

TEST_F(DesktopConnector, FolderThatCannotBeCreatedIsReported) {
  auto blocked = places();
  // A regular file where the roaming folder should be makes creating the config folder fail.
  blocked.roaming_data_dir = root_ / "a-file";
  write_file(*blocked.roaming_data_dir, "");
  auto reply = connect_claude_desktop(blocked);
  ASSERT_FALSE(reply.has_value());
  // Only the path prefix of the message is checked; the OS text after it is not.
  EXPECT_TRUE(reply.error().starts_with((*blocked.roaming_data_dir / "Claude").string() + ": ")) << reply.error();
}

// A write that fails half-way (here: over the file-size limit, which binds root too) must
// leave the former configuration whole and no stray file in the folder.
TEST_F(DesktopConnector, FailedWriteKeepsTheFormerConfig) {
  const std::string former = R"({"keep": true})";
  write_file(config_file(), former);

  // RLIMIT_FSIZE is lowered to 32 bytes, fewer than the new config needs, so the write fails with
  // EFBIG. SIGXFSZ is ignored because its default action would end the test process. Both are put
  // back before any assertion on the reply.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto saved_signal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit tight = saved;
  tight.rlim_cur = 32;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
  auto reply = connect_claude_desktop(places());
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, saved_signal);

  ASSERT_FALSE(reply.has_value());
  EXPECT_EQ(reply.error(), config_file().string() + ": File too large");
  EXPECT_EQ(read_file(config_file()), former);
  std::vector<fs::path> left;
  for (const auto& entry : fs::directory_iterator(config_dir())) left.push_back(entry.path());
  // The former config must be whole and the only entry, so the partly written temporary must be
  // gone.
  EXPECT_EQ(left, std::vector<fs::path>{config_file()});
}

// `which` here is either the system's own, linked into PATH, or a script that prints a fixed
// text and exits with a fixed code.
class NodeDiscovery : public DesktopConnector {
 protected:
  // Links the system's which into the otherwise empty PATH folder.
  void use_system_which() { fs::create_symlink("/usr/bin/which", bin_ / "which"); }
  // Installs a shell script named which that prints the chosen file and exits with the chosen
  // code. Passing the output through a file lets any bytes reach the connector unchanged,
  // including a CR or a missing newline.
  void use_which_printing(const std::string& output, int exit_code) {
    write_file(root_ / "which-output", output);
    write_file(bin_ / "which",
               "#!/bin/sh\n/bin/cat '" + (root_ / "which-output").string() + "'\nexit " + std::to_string(exit_code) + "\n",
               fs::perms(0755));
  }
  // Creates an empty executable file and returns its path.
  fs::path existing(const fs::path& path) {
    write_file(path, "", fs::perms(0755));
    return path;
  }
  // Same order as places(): a missing place first, then node_.
  std::vector<fs::path> install_places() { return {root_ / "missing" / "node", node_}; }
};

// A node found through PATH wins over the install places.
TEST_F(NodeDiscovery, FindsNodeOnPathFirst) {
  use_system_which();
  const fs::path on_path = existing(bin_ / "node");
  EXPECT_EQ(find_node_executable(install_places()), on_path);
}

// Only the first output line is used, trimmed of spaces and CR. If that path does not exist, which
// fails, or it prints nothing, later lines are not tried and lookup falls to the install places.
TEST_F(NodeDiscovery, TakesOnlyTheFirstLineOfASuccessfulLookup) {
  const fs::path other = existing(root_ / "other" / "node");
  const struct {
    const char* name;
    std::string output;
    int exit_code;
    fs::path expected;
  } cases[] = {
      {"trimmed, carriage return dropped", "  " + other.string() + " \r\n/second/line\n", 0, other},
      {"no line feed", other.string(), 0, other},
      {"first line gone, second not tried", (root_ / "gone").string() + "\n" + other.string() + "\n", 0, node_},
      {"failed lookup", other.string() + "\n", 1, node_},
      {"empty output", "", 0, node_},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    use_which_printing(c.output, c.exit_code);
    EXPECT_EQ(find_node_executable(install_places()), c.expected);
  }
}

// A relative PATH entry makes `which` print a relative path, which would name nothing once
// the assistant starts the server from its own folder.
TEST_F(NodeDiscovery, RelativeLookupIsMadeAbsolute) {
  // which prints bin/node; run from folder, the connector must resolve it against the working
  // folder to folder/bin/node. The working folder is restored before the assertion.
  const fs::path folder = root_ / "project";
  const fs::path in_folder = existing(folder / "bin" / "node");
  use_which_printing("bin/node\n", 0);
  const fs::path saved = fs::current_path();
  fs::current_path(folder);
  const auto found = find_node_executable(install_places());
  fs::current_path(saved);
  EXPECT_EQ(found, in_folder);
}

// Install places come before ~/.local/bin/node; that fallback is used only when none of them
// exist, and gives nothing once HOME is unset.
TEST_F(NodeDiscovery, FallsBackToTheUsersOwnNodeAfterTheInstallPlaces) {
  const fs::path own = existing(home_ / ".local" / "bin" / "node");
  EXPECT_EQ(find_node_executable(install_places()), node_);
  EXPECT_EQ(find_node_executable(std::vector<fs::path>{root_ / "missing"}), own);
  unsetenv("HOME");
  EXPECT_EQ(find_node_executable(std::vector<fs::path>{root_ / "missing"}), std::nullopt);
}

TEST_F(NodeDiscovery, FoundNodeIsTheCommandOfTheEntry) {
  use_system_which();
  // node_ is pointed at the PATH copy so that fresh_config expects that path as the command.
  node_ = existing(bin_ / "node");
  auto reply = connect_claude_desktop(places());
  ASSERT_TRUE(reply.has_value()) << reply.error();
  EXPECT_EQ(read_file(config_file()), fresh_config());
}

}  // namespace
}  // namespace orvo::integrations
