#pragma once

#include <filesystem>

#include "platform/result.h"

namespace orvo::platform {

// The user's temporary folder ($TMPDIR, else /tmp; the user's temp folder on Windows). It
// may not exist yet: whoever keeps files there creates it with its missing parents.
std::filesystem::path temp_dir();

// The roaming application-data folder: $XDG_CONFIG_HOME, else ~/.config (RoamingAppData on
// Windows); the failure "unknown path" when the system names none.
Result<std::filesystem::path> roaming_data_dir();

}  // namespace orvo::platform
