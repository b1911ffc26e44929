#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/json.h"
#include "platform/result.h"

namespace orvo::shell {

// Decoding of one named argument. A failure's message is the reader's own; the dispatcher
// wraps it with the argument key and the command name.
Result<std::string> read_string_arg(const Json& args, std::string_view command, std::string_view key);
Result<int32_t> read_i32_arg(const Json& args, std::string_view command, std::string_view key);
Result<uint32_t> read_u32_arg(const Json& args, std::string_view command, std::string_view key);

// "invalid args `{key}` for command `{command}`: {message}"
std::string invalid_args_message(std::string_view key, std::string_view command, std::string_view message);

}  // namespace orvo::shell
