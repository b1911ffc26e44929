/*
 * Wraps the optional-and-message readers of the argument rules into Result values, and formats the
 * dispatcher's rejection text.
 */
#include "shell/command_args.h"

#include "shell/command_arg_rules.h"

namespace orvo::shell {

namespace {
// Turns an empty optional into a failure carrying the message; on success the message, which the
// rules leave empty, is dropped.
template <typename T>
Result<T> as_result(std::optional<T> value, std::string message) {
  if (value) return std::move(*value);
  return fail(std::move(message));
}
}  // namespace

Result<std::string> read_string_arg(const Json& args, std::string_view command, std::string_view key) {
  std::string message;
  auto value = decode_string_arg(args, command, key, message);
  return as_result(std::move(value), std::move(message));
}

Result<int32_t> read_i32_arg(const Json& args, std::string_view command, std::string_view key) {
  std::string message;
  auto value = decode_i32_arg(args, command, key, message);
  return as_result(value, std::move(message));
}

Result<uint32_t> read_u32_arg(const Json& args, std::string_view command, std::string_view key) {
  std::string message;
  auto value = decode_u32_arg(args, command, key, message);
  return as_result(value, std::move(message));
}

// Example: key w, command capture_region and a reader message M give invalid args `w` for command
// `capture_region`: M.
std::string invalid_args_message(std::string_view key, std::string_view command, std::string_view message) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(message);
}

}  // namespace orvo::shell
