#pragma once

#include <expected>
#include <string>

namespace orvo {

// Errors are values across module lines: a result holds the value or the message text
// meant for the user (or for standard error).
template <typename T>
using Result = std::expected<T, std::string>;

using Status = std::expected<void, std::string>;

inline std::unexpected<std::string> fail(std::string message) {
  return std::unexpected<std::string>(std::move(message));
}

}  // namespace orvo
