/*
 * Starts the print_args.exe helper from this test's own folder through run_command_output. Each
 * mode of the helper checks one promise of run_command_output: argument quoting, exit code, output
 * larger than a pipe, an empty standard input, and the error text when a program cannot start. The
 * arguments that come back are split on the NUL bytes the helper writes after each one.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/path_text.h"

namespace orvo::platform {
namespace {

// Falls back to the bare file name when the executable's folder cannot be found.
std::string child_program() {
  auto dir = executable_dir();
  return dir ? path_text(*dir / "print_args.exe") : std::string("print_args.exe");
}

// Each argument ends with a NUL byte, so the text after the last NUL is empty and is dropped. For
// example, "a\0\0" gives {"a", ""}, and a lone "\0" gives {""}.
std::vector<std::string> printed_args(const std::string& bytes) {
  std::vector<std::string> args;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
    args.push_back(bytes.substr(start, end - start));
  }
  return args;
}

// Each argument comes back through CommandLineToArgvW exactly as it was given.
TEST(RunCommandOutput, ArgumentsSurviveTheCommandLine) {
  // The cases cover empty arguments, whitespace, embedded quotes, runs of backslashes before a
  // quote or at the end, non-ASCII text and shell metacharacters. Each must come back exactly as
  // given.
  const std::vector<std::vector<std::string>> cases = {
      {"plain"},
      {"two words", "tab\there", "new\nline"},
      {""},
      {"", "", "x"},
      {"say \"hi\"", "\"", "\"\""},
      {"trailing\\", "C:\\Program Files\\", "two\\\\"},
      {"back\\\"quote", "back\\\\\"quote", "\\\\server\\share\\x"},
      {"\\", "\\\\", " \\"},
      {"Schlüssel ключ 🔑", "a*b?c", "%PATH%", "^&|<>"},
  };
  for (const auto& args : cases) {
    // The helper's first argument selects its mode, so "args" goes in front of the arguments under
    // test.
    std::vector<std::string> with_mode{"args"};
    with_mode.insert(with_mode.end(), args.begin(), args.end());
    auto output = run_command_output(child_program(), with_mode);
    ASSERT_TRUE(output.has_value()) << output.error();
    EXPECT_EQ(output->exit_code, 0);
    EXPECT_EQ(printed_args(output->standard_output), args) << output->standard_output;
  }
}

TEST(RunCommandOutput, GivesTheExitCodeAndTheOutputBytes) {
  auto output = run_command_output(child_program(), std::vector<std::string>{"exit", "3"});
  ASSERT_TRUE(output.has_value()) << output.error();
  EXPECT_EQ(output->exit_code, 3);
  EXPECT_EQ(output->standard_output, "bye");
}

// More than a pipe holds: the output must be read while the child still writes.
TEST(RunCommandOutput, ReadsOutputLargerThanThePipe) {
  // 1048576 bytes is one mebibyte.
  auto output = run_command_output(child_program(), std::vector<std::string>{"bytes", "1048576"});
  ASSERT_TRUE(output.has_value()) << output.error();
  EXPECT_EQ(output->standard_output, std::string(1048576, 'x'));
}

TEST(RunCommandOutput, StandardInputIsTheNullDevice) {
  // The helper reads standard input until ReadFile fails or returns no bytes, then prints the
  // count. "0" means the input ended at once.
  auto output = run_command_output(child_program(), std::vector<std::string>{"stdin"});
  ASSERT_TRUE(output.has_value()) << output.error();
  EXPECT_EQ(output->standard_output, "0");
}

TEST(RunCommandOutput, FailsWhenTheProgramCannotStart) {
  // One bare name and one full path; both errors must start with "program: " and carry the
  // system's reason after it.
  for (const std::string program : {"orvo-no-such-program", "C:\\nonexistent\\orvo-program.exe"}) {
    auto output = run_command_output(program, {});
    ASSERT_FALSE(output.has_value()) << program;
    EXPECT_TRUE(output.error().starts_with(program + ": ")) << output.error();
    EXPECT_GT(output.error().size(), program.size() + 2) << "the system's reason is missing";
  }
  // A name holding a quotation mark is refused with this exact message.
  auto quoted = run_command_output("a\"b.exe", {});
  ASSERT_FALSE(quoted.has_value());
  EXPECT_EQ(quoted.error(), "a\"b.exe: a program name cannot hold a quotation mark");
}

TEST(ExecutableDir, IsTheFolderOfThisTestProgram) {
  auto dir = executable_dir();
  ASSERT_TRUE(dir.has_value()) << dir.error();
  EXPECT_TRUE(std::filesystem::exists(*dir / "windows_process_test.exe"));
}

}  // namespace
}  // namespace orvo::platform
