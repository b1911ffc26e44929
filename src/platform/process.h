#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/result.h"

namespace orvo::platform {

struct CommandOutput {
  std::optional<int> exit_code;  // none when a signal ended the process
  std::string standard_output;   // the bytes as written, not decoded
};

// Starts `program` (searched on PATH when it holds no "/"; on Windows as CreateProcessW
// searches, ".exe" added) with `args`, each passed to it as one argument with no shell in
// between, captures its standard output and waits for it to end. Its standard input and
// error are the null device; on Windows it gets no console window. Fails only when it cannot
// start.
Result<CommandOutput> run_command_output(const std::string& program, std::span<const std::string> args);

// The folder holding the running program's executable file.
Result<std::filesystem::path> executable_dir();

}  // namespace orvo::platform
