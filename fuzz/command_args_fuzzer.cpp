// Arbitrary page arguments through the command argument rules: every input must decode or
// be refused with a message, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/command_arg_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const orvo::Json args = orvo::Json::parse(text, nullptr, false);
  if (args.is_discarded()) return 0;
  for (const char* key : {"x", "y", "w", "h", "b64", "key", "label", "id", "notes"}) {
    std::string message;
    if (!orvo::shell::decode_i32_arg(args, "capture_region", key, message) && message.empty()) __builtin_trap();
    message.clear();
    if (!orvo::shell::decode_u32_arg(args, "capture_region", key, message) && message.empty()) __builtin_trap();
    message.clear();
    if (!orvo::shell::decode_string_arg(args, "set_api_key", key, message) && message.empty()) __builtin_trap();
  }
  return 0;
}
