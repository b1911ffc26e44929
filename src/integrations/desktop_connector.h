#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "integrations/node_finder.h"
#include "platform/node_places.h"
#include "platform/result.h"

namespace orvo::integrations {

struct ConnectorPlaces {
  Result<std::filesystem::path> resource_dir;  // holds "mcp/server.cjs"
  Result<std::filesystem::path> roaming_data_dir;  // holds the assistant's folder "Claude"
  std::filesystem::path captures_dir;          // handed to the script; neither created nor tested
  std::vector<std::filesystem::path> node_install_places = platform::default_node_install_places();
};

// Registers the connector script as the server `orvo-framlet` in the desktop assistant's
// "claude_desktop_config.json", keeping every other member. Gives the message for the user,
// or fails with one. The file is replaced whole through a new file in its folder, so a failed
// write leaves the former content; a file that is not a JSON object is never rewritten, its
// text is copied to "claude_desktop_config.json.orvofram-bak" instead.
Result<std::string> connect_claude_desktop(const ConnectorPlaces& places);

}  // namespace orvo::integrations
