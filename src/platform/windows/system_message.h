#pragma once

#include <cstdint>
#include <string>

namespace orvo::platform {

// The system's own message for a Windows error code, as UTF-8 without the line break that
// ends it; "Windows error code {}" for a code the system has no message for.
std::string system_message(std::uint32_t code);

// The system's message for GetLastError() now.
std::string last_error_message();

}  // namespace orvo::platform
