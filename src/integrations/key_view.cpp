/*
 * Masks a stored secret for display and writes key views as a compact JSON array, with each string
 * field escaped by append_json_string.
 */
#include "integrations/key_view.h"

#include "integrations/key_store_json.h"
#include "integrations/text_trim.h"

namespace orvo::integrations {

std::string mask_key(std::string_view secret) {
  auto key = trim_white_space(secret);
  std::vector<std::size_t> character_starts;
  for (std::size_t i = 0; i < key.size(); ++i) {
    // Records the byte offset of each character start, that is, each byte that is not a UTF-8
    // continuation byte (10xxxxxx).
    if ((static_cast<unsigned char>(key[i]) & 0xC0) != 0x80) character_starts.push_back(i);
  }
  if (character_starts.size() < 13) return "\u2022\u2022\u2022\u2022";
  // With exactly 13 characters, head holds characters 0–6 and tail holds characters 9–12, so two
  // are hidden.
  auto head = key.substr(0, character_starts[7]);
  auto tail = key.substr(character_starts[character_starts.size() - 4]);
  return std::string(head) + "\u2026" + std::string(tail);
}

std::string key_views_to_json(const std::vector<KeyView>& views) {
  std::string out = "[";
  for (std::size_t i = 0; i < views.size(); ++i) {
    const KeyView& view = views[i];
    if (i > 0) out += ',';
    out += R"({"id":)";
    append_json_string(out, view.id);
    out += R"(,"label":)";
    append_json_string(out, view.label);
    out += view.active ? R"(,"active":true,"masked":)" : R"(,"active":false,"masked":)";
    append_json_string(out, view.masked);
    out += '}';
  }
  out += ']';
  return out;
}

}  // namespace orvo::integrations
