#pragma once

#include "integrations/key_store_records.h"

#include <optional>
#include <string>
#include <string_view>

// Kept free of orvo::Result so that the fuzzing build (clang 14, whose libstdc++ has no
// std::expected) can compile it.
namespace orvo::integrations {

// Reads a stored key-store text. Accepted: exactly one JSON value, with only space, tab,
// line feed or carriage return around it, that is
//   a store:  {"keys": [key...], "active_id": string|null (optional), other members...}
//             or [[key...], string|null]
//   a key:    {"id": string, "label": string, "key": string, other members...}
//             or [string, string, string]
// A member that matters occurring twice in one object makes the text unreadable; member
// names are compared after unescaping. Which rule a text broke is not reported.
std::optional<KeyStore> json_parse_key_store(std::string_view text);

// The compact text that the store entry holds: {"keys":[{"id":..,"label":..,"key":..}],"active_id":..}
std::string key_store_to_json(const KeyStore& store);

// Appends the text as a JSON string, escaping only what JSON requires (quotation mark,
// reverse solidus, control characters); the solidus and non-ASCII characters stay as they are.
void append_json_string(std::string& out, std::string_view text);

}  // namespace orvo::integrations
