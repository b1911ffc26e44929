#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/json.h"

namespace orvo::shell {

// The value rules of the command arguments, free of result types so that the fuzz build
// (clang 14, whose libstdc++ <expected> it cannot compile) links them alone. Each yields the
// decoded value, or leaves it empty and says why in `message`.
std::optional<std::string> decode_string_arg(const Json& args, std::string_view command, std::string_view key,
                                             std::string& message);
std::optional<int32_t> decode_i32_arg(const Json& args, std::string_view command, std::string_view key,
                                      std::string& message);
std::optional<uint32_t> decode_u32_arg(const Json& args, std::string_view command, std::string_view key,
                                       std::string& message);

}  // namespace orvo::shell
