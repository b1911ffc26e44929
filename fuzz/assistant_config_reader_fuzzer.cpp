// Arbitrary texts as the desktop assistant's configuration: each is an object or refused,
// never crashes, and what is read can be written back in the pretty form.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "integrations/assistant_config_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto config = orvo::integrations::read_assistant_config(text);
  if (!config) return 0;
  if (!config->is_object()) __builtin_trap();
  (void)config->dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  return 0;
}
