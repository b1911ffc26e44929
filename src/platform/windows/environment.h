#pragma once

#include <optional>
#include <string>

namespace orvo::platform {

// The variable's value, or none when it is unset or not valid Unicode (an unpaired surrogate).
std::optional<std::wstring> environment_variable(const wchar_t* name);

}  // namespace orvo::platform
