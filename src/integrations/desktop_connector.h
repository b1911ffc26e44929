#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/result.h"

namespace orvo::integrations {

// The usual install places of Node.js, tried after the PATH lookup and before
// "~/.local/bin/node".
std::vector<std::filesystem::path> default_node_install_places();

// The first Node.js executable that exists of: the first line that `which node` prints
// (only when it exits with 0), each of `install_places`, then "$HOME/.local/bin/node".
std::optional<std::filesystem::path> find_node_executable(std::span<const std::filesystem::path> install_places);

struct ConnectorPlaces {
  Result<std::filesystem::path> resource_dir;  // holds "mcp/server.cjs"
  Result<std::filesystem::path> roaming_data_dir;  // holds the assistant's folder "Claude"
  std::filesystem::path captures_dir;          // handed to the script; neither created nor tested
  std::vector<std::filesystem::path> node_install_places = default_node_install_places();
};

// Registers the connector script as the server `orvo-framlet` in the desktop assistant's
// "claude_desktop_config.json", keeping every other member. Gives the message for the user,
// or fails with one. The file is replaced whole through a new file in its folder, so a failed
// write leaves the former content; a file that is not a JSON object is never rewritten, its
// text is copied to "claude_desktop_config.json.orvofram-bak" instead.
Result<std::string> connect_claude_desktop(const ConnectorPlaces& places);

}  // namespace orvo::integrations
