// Arbitrary page messages through the bridge's reader: every input is read or refused,
// never crashes, and nothing deeper than the bound reaches a command.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/json_bounds.h"
#include "framework/page_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const orvo::framework::PageMessage message = orvo::framework::read_page_message(text);
  if (message.id && !message.id->is_number_integer()) __builtin_trap();
  if (message.refusal.empty()) {
    // The answer is written back with the reader's own writer: it must manage any argument.
    const std::string args = message.args.dump(-1, ' ', false, orvo::Json::error_handler_t::replace);
    if (orvo::framework::json_nesting_depth(args, orvo::framework::page_message_depth_limit) >=
        orvo::framework::page_message_depth_limit) {
      __builtin_trap();
    }
  }
  return 0;
}
