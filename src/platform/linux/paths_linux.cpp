#include "platform/paths.h"

#include <cstdlib>

namespace orvo::platform {

std::filesystem::path temp_dir() {
  // Taken as the user set it, also when it does not exist yet (the library's own look-up
  // would then fall back to the shared /tmp).
  const char* tmpdir = std::getenv("TMPDIR");
  return tmpdir && *tmpdir ? std::filesystem::path(tmpdir) : std::filesystem::path("/tmp");
}

Result<std::filesystem::path> roaming_data_dir() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') return config;
  const char* home = std::getenv("HOME");
  if (!home || !*home) return fail("unknown path");
  return std::filesystem::path(home) / ".config";
}

}  // namespace orvo::platform
