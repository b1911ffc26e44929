#pragma once

#include <span>
#include <string>

#include "platform/result.h"

namespace orvo::platform {

// The command line for CreateProcessW that CommandLineToArgvW (and the C runtime's argv)
// splits back into exactly `program` and `args`: spaces, tabs, quotation marks, empty
// arguments and backslashes before a quotation mark or the end of an argument survive.
// Fails for a program name holding a quotation mark, which no Windows file name can.
Result<std::wstring> command_line(const std::wstring& program, std::span<const std::wstring> args);

}  // namespace orvo::platform
