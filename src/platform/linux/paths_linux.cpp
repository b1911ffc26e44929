#include "platform/paths.h"

#include <cstdlib>
#include <system_error>

namespace orvo::platform {

std::filesystem::path temp_dir() {
  std::error_code error;
  auto dir = std::filesystem::temp_directory_path(error);
  return error ? std::filesystem::path("/tmp") : dir;
}

Result<std::filesystem::path> roaming_data_dir() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') return config;
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : "/") / ".config";
}

}  // namespace orvo::platform
