#include "platform/process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orvo::platform {
namespace {

Result<CommandOutput> run_shell(const std::string& script, std::vector<std::string> extra = {}) {
  std::vector<std::string> args{"-c", script, "sh"};
  args.insert(args.end(), extra.begin(), extra.end());
  return run_command_output("/bin/sh", args);
}

TEST(RunCommandOutput, CapturesStandardOutputBytesAndExitCode) {
  auto output = run_shell("printf 'a\\000b\\n'; echo ignored >&2; exit 3");
  ASSERT_TRUE(output.has_value()) << output.error();
  EXPECT_EQ(output->exit_code, 3);
  EXPECT_EQ(output->standard_output, std::string("a\0b\n", 4));
}

TEST(RunCommandOutput, PassesEachArgumentVerbatimWithoutAShell) {
  const std::filesystem::path marker = std::filesystem::temp_directory_path() / "orvo-process-test-marker";
  std::filesystem::remove(marker);
  const std::string tricky = "$(touch " + marker.string() + "); * \"quoted\" 'x'";
  auto output = run_shell("printf '%s|' \"$@\"", {tricky, "", "two words"});
  ASSERT_TRUE(output.has_value()) << output.error();
  EXPECT_EQ(output->standard_output, tricky + "||two words|");
  EXPECT_FALSE(std::filesystem::exists(marker));
}

// More than a pipe holds: the output must be read while the child still writes.
TEST(RunCommandOutput, ReadsOutputLargerThanThePipe) {
  auto output = run_shell("head -c 1048576 /dev/zero");
  ASSERT_TRUE(output.has_value()) << output.error();
  EXPECT_EQ(output->exit_code, 0);
  EXPECT_EQ(output->standard_output, std::string(1048576, '\0'));
}

TEST(RunCommandOutput, GivesNoExitCodeWhenASignalEndsTheProcess) {
  auto output = run_shell("printf partial; kill -KILL $$");
  ASSERT_TRUE(output.has_value()) << output.error();
  EXPECT_FALSE(output->exit_code.has_value());
  EXPECT_EQ(output->standard_output, "partial");
}

TEST(RunCommandOutput, StandardInputIsEmpty) {
  auto output = run_shell("cat; echo done");
  ASSERT_TRUE(output.has_value()) << output.error();
  EXPECT_EQ(output->standard_output, "done\n");
}

TEST(RunCommandOutput, FailsWhenTheProgramCannotStart) {
  for (const std::string program : {"orvo-no-such-program", "/nonexistent/orvo-program"}) {
    auto output = run_command_output(program, {});
    ASSERT_FALSE(output.has_value()) << program;
    EXPECT_EQ(output.error(), program + ": No such file or directory");
  }
}

TEST(ExecutableDir, IsTheFolderOfThisTestProgram) {
  auto dir = executable_dir();
  ASSERT_TRUE(dir.has_value()) << dir.error();
  EXPECT_TRUE(std::filesystem::exists(*dir / "platform_process_test"));
}

}  // namespace
}  // namespace orvo::platform
