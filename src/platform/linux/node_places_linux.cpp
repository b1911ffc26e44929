/*
 * Linux answers for the Node.js search: the which command, two system paths, and a per-user path.
 */
#include "platform/node_places.h"

#include <cstdlib>

namespace orvo::platform {

std::string command_lookup_program() { return "which"; }

std::vector<std::filesystem::path> default_node_install_places() { return {"/usr/local/bin/node", "/usr/bin/node"}; }

std::optional<std::filesystem::path> per_user_node_place() {
  const char* home = std::getenv("HOME");
  // An unset or empty HOME gives no per-user place.
  if (!home || !*home) return std::nullopt;
  return std::filesystem::path(std::string(home) + "/.local/bin/node");
}

}  // namespace orvo::platform
