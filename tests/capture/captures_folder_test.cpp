/*
 * Tests for saving captures to disk. save_capture_file writes given bytes into a given folder.
 * save_png_to_file decodes base64 text into the folder that captures_folder derives from TMPDIR
 * and names the file after the current time. utf8_lossy turns a non-UTF-8 path into text. Each
 * test gets its own fresh directory from mkdtemp as root_, and it is removed afterwards. folder_
 * is only a path under root_ and is not created in advance, so the tests can check that the code
 * makes it. The SavePngCommand fixture points TMPDIR at root_, so that captures_folder() names
 * exactly folder_.
 */
#include "capture/captures_folder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include "capture/save_png.h"
#include "platform/utf8_lossy.h"
#include "support/environment_variable.h"

namespace orvo::capture {
namespace {

namespace fs = std::filesystem;

// Reads in binary mode, so bytes such as the \r and \x1a of the PNG signature come back unchanged.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// when the next line runs; empty text leaves an empty file.
void write_file(const fs::path& path, std::string_view text) { std::ofstream(path, std::ios::binary) << text; }

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// Counts only the folder's direct entries. The folder must exist, since
// std::filesystem::directory_iterator throws when it cannot open the path.
std::size_t entries_in(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class CapturesFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place, which is why it is given the string's own writable
    // buffer.
    std::string pattern = (fs::temp_directory_path() / "orvo-captures-test.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    folder_ = root_ / "OrvoFramlet";
  }
  void TearDown() override {
    // The error_code overload keeps teardown from throwing if something under root_ cannot be
    // removed.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  fs::path root_;
  fs::path folder_;
};

// The name is "orvofram-" plus the millisecond value passed in, and the created folder must have
// owner-only permissions.
TEST_F(CapturesFolder, CreatesThePrivateFolderAndWritesTheBytes) {
  const auto path = save_capture_file(folder_, bytes_of("\x89PNG bytes"), 1700000000123);
  ASSERT_TRUE(path.has_value()) << path.error();
  EXPECT_EQ(*path, folder_ / "orvofram-1700000000123.png");
  EXPECT_EQ(read_file(*path), "\x89PNG bytes");
  struct stat info {};
  ASSERT_EQ(stat(folder_.c_str(), &info), 0);
  // Masking with 0777 drops the file-type bits, so only the permission bits are compared.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(CapturesFolder, CreatesMissingParents) {
  const fs::path deep = root_ / "a" / "b" / "OrvoFramlet";
  // Three levels are missing here, and all of them must be created.
  const auto path = save_capture_file(deep, bytes_of("x"), 5);
  ASSERT_TRUE(path.has_value()) << path.error();
  EXPECT_EQ(*path, deep / "orvofram-5.png");
}

// The captures go where TMPDIR says, its missing parents created, never to the shared /tmp.
TEST_F(CapturesFolder, TemporaryFolderThatDoesNotExistYetIsCreated) {
  testing::EnvironmentVariable saved("TMPDIR");
  const fs::path tmpdir = root_ / "not" / "yet";
  setenv("TMPDIR", tmpdir.c_str(), 1);
  // captures_folder only composes the path; it does not need the folder to exist yet.
  EXPECT_EQ(captures_folder(), tmpdir / "OrvoFramlet");
  const auto path = save_png_to_file("eA==");
  ASSERT_TRUE(path.has_value()) << path.error();
  // Only the prefix is checked, because the rest of the name comes from the clock.
  EXPECT_TRUE(path->starts_with((tmpdir / "OrvoFramlet" / "orvofram-").string())) << *path;
  EXPECT_EQ(read_file(*path), "x");

  // A regular file as TMPDIR must be refused, with the path followed by the system's error text.
  write_file(root_ / "a-file", "");
  setenv("TMPDIR", (root_ / "a-file").c_str(), 1);
  const auto refused = save_png_to_file("eA==");
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), (root_ / "a-file").string() + ": Not a directory");
}

// The name for 1000 is taken by a file and the name for 1001 by a symlink, so the save moves on to
// 1002. The victim file keeps its text, which shows the link was not written through.
TEST_F(CapturesFolder, NeverOverwritesOrFollowsAnExistingName) {
  fs::create_directory(folder_);
  write_file(folder_ / "orvofram-1000.png", "earlier capture");
  write_file(root_ / "victim", "not ours");
  fs::create_symlink(root_ / "victim", folder_ / "orvofram-1001.png");

  const auto path = save_capture_file(folder_, bytes_of("new capture"), 1000);
  ASSERT_TRUE(path.has_value()) << path.error();
  EXPECT_EQ(*path, folder_ / "orvofram-1002.png");
  EXPECT_EQ(read_file(*path), "new capture");
  EXPECT_EQ(read_file(folder_ / "orvofram-1000.png"), "earlier capture");
  EXPECT_EQ(read_file(root_ / "victim"), "not ours");
}

TEST_F(CapturesFolder, RefusesAFolderThatIsNotTheUsersOwn) {
  const fs::path elsewhere = root_ / "elsewhere";
  fs::create_directory(elsewhere);
  // Here folder_ is itself a symlink to another directory; the save must refuse it and leave the
  // target empty.
  fs::create_directory_symlink(elsewhere, folder_);
  auto saved = save_capture_file(folder_, bytes_of("x"), 1);
  ASSERT_FALSE(saved.has_value());
  EXPECT_NE(saved.error().find("is a symbolic link"), std::string::npos) << saved.error();
  EXPECT_EQ(entries_in(elsewhere), 0u);

  // Removes the symlink only, not the directory it points to.
  fs::remove(folder_);
  write_file(folder_, "a file in the folder's place");
  saved = save_capture_file(folder_, bytes_of("x"), 1);
  EXPECT_EQ(saved, fail(folder_.string() + ": Not a directory"));
  EXPECT_EQ(read_file(folder_), "a file in the folder's place");
}

TEST_F(CapturesFolder, RefusesAFolderOwnedByAnotherUser) {
  // Giving a folder away with chown works only as root, so the test is skipped for other users.
  if (geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
  fs::create_directory(folder_);
  ASSERT_EQ(chown(folder_.c_str(), 4242, 4242), 0);
  const auto saved = save_capture_file(folder_, bytes_of("x"), 1);
  ASSERT_FALSE(saved.has_value());
  EXPECT_NE(saved.error().find("belongs to another user"), std::string::npos) << saved.error();
  EXPECT_EQ(entries_in(folder_), 0u);
}

TEST_F(CapturesFolder, AFailedWriteLeavesNoFile) {
  // A file size limit makes the write fail part-way, as a full disk would.
  struct rlimit original {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
  // By default, exceeding RLIMIT_FSIZE raises SIGXFSZ, which ends the process. Ignoring the signal
  // makes the write fail with EFBIG instead.
  const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = original;
  // A 1000-byte limit against a 5000-byte write makes the write stop part-way.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const auto saved = save_capture_file(folder_, std::vector<std::uint8_t>(5000, 7), 1);
  // The limit and the signal handler are restored before any check, so later tests run without the
  // limit.
  setrlimit(RLIMIT_FSIZE, &original);
  std::signal(SIGXFSZ, previous_handler);

  // The folder was created before the write failed; zero entries in it shows that the partly
  // written file was removed.
  EXPECT_EQ(saved, fail((folder_ / "orvofram-1.png").string() + ": File too large"));
  EXPECT_EQ(entries_in(folder_), 0u);
}

// The command body, through the real temporary folder ($TMPDIR) and the real clock.
class SavePngCommand : public CapturesFolder {
 protected:
  void SetUp() override {
    CapturesFolder::SetUp();
    // The value is copied into a std::string because setenv may invalidate the pointer that getenv
    // returned.
    if (const char* tmpdir = std::getenv("TMPDIR")) saved_tmpdir_ = tmpdir;
    setenv("TMPDIR", root_.c_str(), 1);
  }
  void TearDown() override {
    // Restores TMPDIR, or unsets it if it was unset, so that no later test inherits root_.
    if (saved_tmpdir_) {
      setenv("TMPDIR", saved_tmpdir_->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
    CapturesFolder::TearDown();
  }
  std::optional<std::string> saved_tmpdir_;
};

TEST_F(SavePngCommand, SavesTheDecodedBytesUnderTheTimeOfTheSave) {
  // Reading the clock before and after brackets the timestamp the save must put in the name.
  const std::uint64_t before = unix_time_ms();
  const auto path = save_png_to_file("iVBORw0KGgo=");
  const std::uint64_t after = unix_time_ms();
  ASSERT_TRUE(path.has_value()) << path.error();
  const fs::path saved(*path);
  EXPECT_EQ(saved.parent_path(), folder_);
  // "orvofram-" has 9 characters, so substr(9) starts at the milliseconds, and stoull stops at
  // ".png". For example, "orvofram-5.png" gives 5.
  const std::uint64_t ms = std::stoull(saved.filename().string().substr(9));
  EXPECT_GE(ms, before);
  EXPECT_LE(ms, after);
  EXPECT_EQ(saved.filename().string(), "orvofram-" + std::to_string(ms) + ".png");
  // The expected bytes are the eight-byte PNG file signature.
  EXPECT_EQ(read_file(saved), "\x89PNG\r\n\x1a\n");
}

TEST_F(SavePngCommand, EmptyTextWritesAnEmptyFile) {
  // Empty text decodes to zero bytes, but a file is still written.
  const auto path = save_png_to_file("");
  ASSERT_TRUE(path.has_value()) << path.error();
  EXPECT_EQ(fs::file_size(*path), 0u);
}

TEST_F(SavePngCommand, UndecodableTextWritesNothingAndCreatesNoFolder) {
  // A data-URL prefix is not stripped. Decoding fails first, so the folder is never created.
  EXPECT_EQ(save_png_to_file("data:image/png;base64,iVBORw0KGgo="), fail("Invalid symbol 58, offset 4."));
  EXPECT_FALSE(fs::exists(folder_));
}

TEST_F(SavePngCommand, RecreatesADeletedFolderAndNamesLaterSavesLater) {
  const auto first = save_png_to_file("Zmlyc3Q=");
  ASSERT_TRUE(first.has_value()) << first.error();
  fs::remove_all(folder_);
  // Sleeping 2 ms makes the second save's clock reading strictly later than the first.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  const auto second = save_png_to_file("c2Vjb25k");
  ASSERT_TRUE(second.has_value()) << second.error();
  EXPECT_EQ(read_file(*second), "second");
  // The numbers are compared rather than the names, because as strings a shorter number could sort
  // wrongly.
  EXPECT_LT(std::stoull(fs::path(*first).filename().string().substr(9)),
            std::stoull(fs::path(*second).filename().string().substr(9)));
}

TEST_F(SavePngCommand, AnswersAPathThatIsNotUtf8WithReplacementCharacters) {
  // The lone \xe9 makes the directory name invalid UTF-8.
  const fs::path odd = root_ / "caf\xe9";
  fs::create_directory(odd);
  setenv("TMPDIR", odd.c_str(), 1);
  const auto path = save_png_to_file("eA==");
  ASSERT_TRUE(path.has_value()) << path.error();
  const std::string expected_folder = root_.string() + "/caf\xEF\xBF\xBD/OrvoFramlet/";
  EXPECT_EQ(path->substr(0, expected_folder.size()), expected_folder);
  EXPECT_EQ(entries_in(odd / "OrvoFramlet"), 1u);
}

// A cut-short sequence becomes one replacement. Overlong forms, surrogates and values above
// U+10FFFF get one replacement per byte.
TEST(Utf8Lossy, ReplacesEachMaximalInvalidSequence) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/tmp/plain", "/tmp/plain"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\xb7", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\xb7"},
      {"a\xe9z", "a\xEF\xBF\xBDz"},                              // a Latin-1 byte
      {"\xe2\x82z", "\xEF\xBF\xBDz"},                            // a sequence cut short: one replacement
      {"\xc0\xaf", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
      {"\xed\xa0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a surrogate
      {"\xf4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // above U+10FFFF
      {"\xf0\x9f\x93", "\xEF\xBF\xBD"},
  };
  for (const auto& [bytes, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(platform::utf8_lossy(bytes), text);
  }
}

}  // namespace
}  // namespace orvo::capture
