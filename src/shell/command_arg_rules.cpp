/*
 * Decodes one named command argument from a JSON args object into a string, an i32 or a u32, and
 * writes a message on failure. Each public reader first finds the key through member, then checks
 * the JSON type and, for integers, the range of the target type. describe names the offending
 * value inside each message.
 */
#include "shell/command_arg_rules.h"

#include <limits>

namespace orvo::shell {

namespace {

// How the reader names a value it did not expect.
std::string describe(const Json& value) {
  // Booleans and numbers show their JSON text in backticks. Strings show their quoted text, with
  // invalid UTF-8 replaced instead of thrown on. Arrays and objects show only their kind, so a
  // large value never ends up whole in a message.
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "boolean `" + value.dump() + "`";
    case Json::value_t::number_float: return "floating point `" + value.dump() + "`";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "integer `" + value.dump() + "`";
    case Json::value_t::string: return "string " + value.dump(-1, ' ', false, Json::error_handler_t::replace);
    case Json::value_t::array: return "sequence";
    case Json::value_t::object: return "map";
    default: return "value";
  }
}

// Returns the member, or null with a missing-key message when args is not an object or lacks the
// key. A key present with a JSON null counts as found and fails later on its type.
const Json* member(const Json& args, std::string_view command, std::string_view key, std::string& message) {
  if (args.is_object()) {
    auto found = args.find(key);
    if (found != args.end()) return &*found;
  }
  message = "command " + std::string(command) + " missing required key " + std::string(key);
  return nullptr;
}

template <typename T>
std::optional<T> decode_integer(const Json& args, std::string_view command, std::string_view key, const char* expected,
                                std::string& message) {
  const Json* number = member(args, command, key, message);
  if (!number) return std::nullopt;
  // Only integers written as such: 10.0 and 1e1 arrive as floating point and are refused.
  if (!number->is_number_integer()) {
    message = "invalid type: " + describe(*number) + ", expected " + expected;
    return std::nullopt;
  }
  // The range check is done in 64 bits, by sign. For u32, -1 is signed and fails -1 >= 0. For i32,
  // 3000000000 is unsigned and fails the bound 2147483647. Both give an invalid value message
  // instead of a wrapped number.
  const bool fits = number->is_number_unsigned()
                        ? number->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max())
                        : number->get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                              number->get<int64_t>() <= static_cast<int64_t>(std::numeric_limits<T>::max());
  if (!fits) {
    message = "invalid value: " + describe(*number) + ", expected " + expected;
    return std::nullopt;
  }
  if (number->is_number_unsigned()) return static_cast<T>(number->get<uint64_t>());
  return static_cast<T>(number->get<int64_t>());
}

}  // namespace

std::optional<std::string> decode_string_arg(const Json& args, std::string_view command, std::string_view key,
                                             std::string& message) {
  const Json* value = member(args, command, key, message);
  if (!value) return std::nullopt;
  if (!value->is_string()) {
    message = "invalid type: " + describe(*value) + ", expected a string";
    return std::nullopt;
  }
  return value->get<std::string>();
}

std::optional<int32_t> decode_i32_arg(const Json& args, std::string_view command, std::string_view key,
                                      std::string& message) {
  return decode_integer<int32_t>(args, command, key, "i32", message);
}

std::optional<uint32_t> decode_u32_arg(const Json& args, std::string_view command, std::string_view key,
                                       std::string& message) {
  return decode_integer<uint32_t>(args, command, key, "u32", message);
}

}  // namespace orvo::shell
