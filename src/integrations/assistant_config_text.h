#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace orvo::integrations {

// Deeper than any configuration a person writes; a deeper text is not read (the reader and
// the pretty writer would take gigabytes and minutes on it, on the main thread).
inline constexpr std::size_t assistant_config_depth_limit = 512;

// The desktop assistant's configuration text as a JSON object: an empty object for a blank
// text, none for anything that is not one JSON object within the bounds (a byte-order mark
// and a NUL byte included).
std::optional<nlohmann::json> read_assistant_config(std::string_view text);

}  // namespace orvo::integrations
