#include "platform/node_places.h"

#include <windows.h>

#include "platform/windows/environment.h"

namespace orvo::platform {

std::string command_lookup_program() { return "where"; }

std::vector<std::filesystem::path> default_node_install_places() {
  return {L"C:\\Program Files\\nodejs\\node.exe", L"C:\\Program Files (x86)\\nodejs\\node.exe"};
}

std::optional<std::filesystem::path> per_user_node_place() {
  auto local_app_data = environment_variable(L"LOCALAPPDATA");
  if (!local_app_data) return std::nullopt;
  // Plain joining, as the value is set: no separator is added or removed.
  return std::filesystem::path(*local_app_data + L"\\Programs\\nodejs\\node.exe");
}

}  // namespace orvo::platform
