#pragma once

#include <filesystem>
#include <optional>
#include <span>

namespace orvo::integrations {

// The first Node.js executable that exists of: the first line that the system's command
// lookup prints for "node" (`which node`, `where node`; only when it exits with 0), each of
// `install_places`, then the place of a per-user install. The order is the same on every
// system; only the places differ (platform/node_places.h).
std::optional<std::filesystem::path> find_node_executable(std::span<const std::filesystem::path> install_places);

}  // namespace orvo::integrations
