#include "shell/command_args.h"

#include <limits>

namespace orvo::shell {

namespace {

// How the reader names a value it did not expect.
std::string describe(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "boolean `" + value.dump() + "`";
    case Json::value_t::number_float: return "floating point `" + value.dump() + "`";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "integer `" + value.dump() + "`";
    case Json::value_t::string: return "string " + value.dump();
    case Json::value_t::array: return "sequence";
    case Json::value_t::object: return "map";
    default: return "value";
  }
}

Result<const Json*> member(const Json& args, std::string_view command, std::string_view key) {
  if (!args.is_object()) return fail("command " + std::string(command) + " missing required key " + std::string(key));
  auto found = args.find(key);
  if (found == args.end()) return fail("command " + std::string(command) + " missing required key " + std::string(key));
  return &*found;
}

template <typename T>
Result<T> read_integer(const Json& args, std::string_view command, std::string_view key, const char* expected) {
  auto value = member(args, command, key);
  if (!value) return fail(value.error());
  const Json& number = **value;
  // Only integers written as such: 10.0 and 1e1 arrive as floating point and are refused.
  if (!number.is_number_integer()) return fail("invalid type: " + describe(number) + ", expected " + expected);
  const bool fits = number.is_number_unsigned()
                        ? number.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max())
                        : number.get<int64_t>() >= static_cast<int64_t>(std::numeric_limits<T>::min()) &&
                              number.get<int64_t>() <= static_cast<int64_t>(std::numeric_limits<T>::max());
  if (!fits) return fail("invalid value: " + describe(number) + ", expected " + expected);
  if (number.is_number_unsigned()) return static_cast<T>(number.get<uint64_t>());
  return static_cast<T>(number.get<int64_t>());
}

}  // namespace

Result<std::string> read_string_arg(const Json& args, std::string_view command, std::string_view key) {
  auto value = member(args, command, key);
  if (!value) return fail(value.error());
  if (!(*value)->is_string()) return fail("invalid type: " + describe(**value) + ", expected a string");
  return (*value)->get<std::string>();
}

Result<int32_t> read_i32_arg(const Json& args, std::string_view command, std::string_view key) {
  return read_integer<int32_t>(args, command, key, "i32");
}

Result<uint32_t> read_u32_arg(const Json& args, std::string_view command, std::string_view key) {
  return read_integer<uint32_t>(args, command, key, "u32");
}

std::string invalid_args_message(std::string_view key, std::string_view command, std::string_view message) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(message);
}

}  // namespace orvo::shell
