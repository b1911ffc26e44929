#include "integrations/node_finder.h"

#include <string>
#include <string_view>
#include <system_error>

#include "integrations/text_trim.h"
#include "platform/node_places.h"
#include "platform/path_text.h"
#include "platform/process.h"
#include "platform/utf8_lossy.h"

namespace orvo::integrations {
namespace {

namespace fs = std::filesystem;

bool path_exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

// The text before the first line feed, without a carriage return just before it.
std::optional<std::string_view> first_line(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::string_view line = text.substr(0, text.find('\n'));
  if (line.size() < text.size() && line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

std::optional<fs::path> node_from_lookup() {
  const std::string name = "node";
  auto output = platform::run_command_output(platform::command_lookup_program(), std::span(&name, 1));
  if (!output || output->exit_code != 0) return std::nullopt;
  const std::string text = platform::utf8_lossy(output->standard_output);
  auto line = first_line(text);
  if (!line) return std::nullopt;
  const fs::path found = platform::path_from_text(trim_white_space(*line));
  // A relative PATH entry gives a relative line; the assistant starts the server elsewhere,
  // so the entry must name the executable from anywhere.
  if (found.empty() || found.is_absolute()) return found;
  std::error_code error;
  auto absolute = fs::absolute(found, error);
  if (error) return std::nullopt;
  return absolute;
}

}  // namespace

std::optional<fs::path> find_node_executable(std::span<const fs::path> install_places) {
  if (auto found = node_from_lookup(); found && path_exists(*found)) return found;
  for (const auto& place : install_places) {
    if (path_exists(place)) return place;
  }
  if (auto per_user = platform::per_user_node_place(); per_user && path_exists(*per_user)) return per_user;
  return std::nullopt;
}

}  // namespace orvo::integrations
