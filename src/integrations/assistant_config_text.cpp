#include "integrations/assistant_config_text.h"

#include "framework/json_bounds.h"
#include "integrations/text_trim.h"

namespace orvo::integrations {
namespace {
constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";
}  // namespace

std::optional<nlohmann::json> read_assistant_config(std::string_view text) {
  if (is_blank(text)) return nlohmann::json::object();
  // The parser would skip a byte-order mark, but the assistant's own reader may not: such a
  // file is not rewritten, just as any other text that is not plain JSON.
  if (text.starts_with(utf8_byte_order_mark)) return std::nullopt;
  if (!framework::within_json_bounds(text, assistant_config_depth_limit)) return std::nullopt;
  auto value = nlohmann::json::parse(text, nullptr, false);
  if (value.is_discarded() || !value.is_object()) return std::nullopt;
  return value;
}

}  // namespace orvo::integrations
