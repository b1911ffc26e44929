#pragma once

#include "platform/result.h"

#include <cstdint>
#include <optional>
#include <string>

namespace orvo::integrations {

// The generated text of the provider's answer, trimmed, or the message for the user. The
// body is none when it could not be read to its end.
Result<std::string> read_summary_response(std::uint16_t status, const std::optional<std::string>& body);

}  // namespace orvo::integrations
