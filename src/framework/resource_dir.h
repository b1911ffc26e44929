#pragma once

#include <filesystem>

#include "platform/result.h"

namespace orvo::framework {

// The application's resource folder: the installed one (the program's data folder, found at
// a fixed place relative to the program's own folder) when it exists, otherwise the
// program's own folder, where the build tree keeps the resources beside the program.
Result<std::filesystem::path> resource_dir();

}  // namespace orvo::framework
