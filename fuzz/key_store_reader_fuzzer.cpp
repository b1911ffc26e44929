#include "integrations/key_store_json.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// Any bytes go to the key-store reader. Beyond not crashing or hanging: what it reads must
// be JSON, and what the writer makes of the store must read back as the same store.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvo::integrations;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto store = json_parse_key_store(text);
  if (!store) return 0;
  if (!nlohmann::json::accept(text.begin(), text.end())) std::abort();
  const auto written = key_store_to_json(*store);
  auto again = json_parse_key_store(written);
  if (!again || *again != *store || key_store_to_json(*again) != written) std::abort();
  return 0;
}
