#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvo::platform {

// The program that prints where a command lies ("which" on Linux, "where" on Windows); it is
// given the one argument "node".
std::string command_lookup_program();

// The usual install places of Node.js for all users, in the order they are tried.
std::vector<std::filesystem::path> default_node_install_places();

// Node.js installed for this user alone ("$HOME/.local/bin/node";
// "%LOCALAPPDATA%\Programs\nodejs\node.exe"), or none when the variable it needs is unset.
std::optional<std::filesystem::path> per_user_node_place();

}  // namespace orvo::platform
