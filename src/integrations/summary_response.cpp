#include "integrations/summary_response.h"

#include "integrations/text_trim.h"

#include <nlohmann/json.hpp>

#include <string>

namespace orvo::integrations {

namespace {

const nlohmann::json* member(const nlohmann::json& value, const char* key) {
  if (!value.is_object()) return nullptr;
  auto found = value.find(key);
  return found == value.end() ? nullptr : &*found;
}

Result<std::string> error_message(std::uint16_t status, const nlohmann::json& body) {
  if (const auto* error = member(body, "error")) {
    if (const auto* message = member(*error, "message"); message && message->is_string()) {
      return fail(message->get<std::string>());
    }
  }
  return fail("Anthropic API error (" + std::to_string(status) + ").");
}

Result<std::string> first_text(const nlohmann::json& body) {
  const auto* content = member(body, "content");
  if (content && content->is_array()) {
    for (const auto& block : *content) {
      const auto* type = member(block, "type");
      if (!type || *type != "text") continue;
      // Only the first text block counts, usable or not.
      const auto* text = member(block, "text");
      if (text && text->is_string()) return std::string(trim_white_space(text->get_ref<const std::string&>()));
      break;
    }
  }
  return fail("Unexpected response from Anthropic.");
}

}  // namespace

Result<std::string> read_summary_response(std::uint16_t status, const std::optional<std::string>& body) {
  // The body is parsed whatever the status: an unreadable one wins over an error status.
  // The parser takes a NUL byte for the end of the text; whatever followed it would be
  // passed over as if the body were one JSON value.
  if (!body || body->find('\0') != std::string::npos) return fail("error decoding response body");
  auto parsed = nlohmann::json::parse(*body, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) return fail("error decoding response body");

  if (status < 200 || status > 299) return error_message(status, parsed);
  return first_text(parsed);
}

}  // namespace orvo::integrations
