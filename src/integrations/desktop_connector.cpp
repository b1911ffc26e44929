#include "integrations/desktop_connector.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string_view>
#include <system_error>
#include <utility>

#include "integrations/assistant_config_text.h"
#include "integrations/text_trim.h"
#include "platform/path_text.h"
#include "platform/file_descriptor.h"

namespace orvo::integrations {
namespace {

namespace fs = std::filesystem;
using platform::FileDescriptor;
using platform::path_text;

constexpr std::string_view connected_message = "Connected. Fully quit and reopen Claude Desktop to load it.";
constexpr std::string_view no_script_message = "Connector server not found in this build.";
constexpr std::string_view no_node_message =
    "Node.js not found. Install Node from https://nodejs.org and then try again.";
constexpr std::string_view unreadable_config_message =
    "Your existing Claude config isn't a readable JSON object — left it untouched (a .orvofram-bak backup was "
    "saved). Fix it and try again.";
// Far beyond any configuration a person writes; reading more would only exhaust memory.
constexpr std::size_t config_size_limit = 64 * 1024 * 1024;

bool is_valid_utf8(std::string_view bytes) {
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const QString decoded = decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
  return !decoder.hasError();
}

std::string system_error_text(const fs::path& path, int error) {
  return path_text(path) + ": " + std::strerror(error);
}

bool path_exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

// The permission bits of a regular file at `path` itself (a link is not followed).
std::optional<mode_t> file_mode(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return info.st_mode & 07777;
}

// The temporary files that interrupted writes of `target` left: those of this process and
// of processes that no longer run (another instance's write may be under way).
void remove_stale_temporaries(const fs::path& target, std::string_view stem_prefix) {
  DIR* folder = ::opendir(target.parent_path().c_str());
  if (!folder) return;
  while (const dirent* entry = ::readdir(folder)) {
    std::string_view name = entry->d_name;
    if (!name.starts_with(stem_prefix) || !name.ends_with(".tmp")) continue;
    std::string_view rest = name.substr(stem_prefix.size());
    const auto dot = rest.find('.');
    const std::string pid_text(rest.substr(0, dot));
    char* end = nullptr;
    const long pid = std::strtol(pid_text.c_str(), &end, 10);
    if (dot == std::string_view::npos || pid_text.empty() || *end != '\0' || pid <= 0) continue;
    const bool writer_gone = pid == ::getpid() || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH);
    if (writer_gone) ::unlinkat(::dirfd(folder), entry->d_name, 0);
  }
  ::closedir(folder);
}

// Gives `target` the content `text` through a new file in its folder that then takes its
// place, so that readers and a failed write only ever see the old or the new whole content,
// and a link at `target` is replaced, never followed. Without `mode` the new file has the
// umask's default mode.
Status replace_file(const fs::path& target, std::string_view text, std::optional<mode_t> mode) {
  const fs::path folder = target.parent_path();
  const std::string stem_prefix = "." + target.filename().string() + ".";
  const std::string stem = stem_prefix + std::to_string(::getpid()) + ".";
  for (int attempt = 0;; ++attempt) {
    const fs::path temporary = folder / (stem + std::to_string(attempt) + ".tmp");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST && attempt < 100) continue;
      return fail(system_error_text(target, errno));
    }
    FileDescriptor file(fd);
    int error = mode && ::fchmod(file.get(), *mode) != 0 ? errno : 0;
    if (error == 0) error = platform::write_all(file.get(), text.data(), text.size());
    if (error == 0 && ::fsync(file.get()) != 0) error = errno;
    const int close_error = file.close();
    if (error == 0) error = close_error;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
      ::unlink(temporary.c_str());
      return fail(system_error_text(target, error));
    }
    remove_stale_temporaries(target, stem_prefix);
    return {};
  }
}

// The write failure that writing the file in place would meet: a configuration its owner
// made read-only is not replaced behind the owner's back (a rename would not ask).
Status check_writable(const fs::path& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) return {};
  if (S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0) return fail(system_error_text(target, EACCES));
  const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(system_error_text(target, errno));
  ::close(fd);
  return {};
}

// The file's text, or none when it does not exist. Only a regular file of a sane size is
// read, and it is opened without blocking: a FIFO at the path would otherwise hold the main
// thread until some writer appeared.
Result<std::optional<std::string>> read_text_file(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    return fail(system_error_text(path, errno));
  }
  FileDescriptor file(fd);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) return fail(system_error_text(path, errno));
  if (S_ISDIR(info.st_mode)) return fail(system_error_text(path, EISDIR));
  if (!S_ISREG(info.st_mode)) {
    return fail(path_text(path) + ": not a regular file, so it is not read as the configuration");
  }
  const std::string too_large =
      path_text(path) + ": the file is larger than 64 MiB, so it is not read as the configuration";
  if (static_cast<std::uint64_t>(info.st_size) > config_size_limit) return fail(too_large);
  std::string text;
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(system_error_text(path, errno));
    }
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > config_size_limit) return fail(too_large);
  }
  if (!is_valid_utf8(text)) return fail(path_text(path) + ": the file is not valid UTF-8 text");
  return text;
}

nlohmann::json server_entry(const fs::path& script, const fs::path& node, const fs::path& captures_dir) {
  return nlohmann::json::object({
      {"args", nlohmann::json::array({path_text(script)})},
      {"command", path_text(node)},
      {"env", nlohmann::json::object({{"ORVO_FRAMLET_DIR", path_text(captures_dir)}})},
  });
}

// Where the configuration's new content goes: through a link at its path to the file the
// link names, so that the link stays.
fs::path write_target(const fs::path& config_file) {
  std::error_code error;
  if (!fs::is_symlink(config_file, error)) return config_file;
  auto resolved = fs::canonical(config_file, error);
  return error ? config_file : resolved;
}

}  // namespace

Result<std::string> connect_claude_desktop(const ConnectorPlaces& places) {
  if (!places.resource_dir) return fail("Connector files missing: " + places.resource_dir.error());
  const fs::path script = *places.resource_dir / "mcp" / "server.cjs";
  if (!path_exists(script)) return fail(std::string(no_script_message));

  const auto node = find_node_executable(places.node_install_places);
  if (!node) return fail(std::string(no_node_message));

  if (!places.roaming_data_dir) return fail(places.roaming_data_dir.error());
  const fs::path config_dir = *places.roaming_data_dir / "Claude";
  std::error_code dir_error;
  fs::create_directories(config_dir, dir_error);
  if (dir_error) return fail(path_text(config_dir) + ": " + dir_error.message());
  const fs::path config_file = config_dir / "claude_desktop_config.json";

  auto text = read_text_file(config_file);
  if (!text) return fail(text.error());
  std::optional<nlohmann::json> config = *text ? read_assistant_config(**text) : nlohmann::json::object();
  if (!config) {
    // The backup copies a file that may hold other servers' secrets: it keeps the file's mode.
    // The refusal names the backup, so without one it gives the backup's own failure.
    const fs::path backup = config_dir / "claude_desktop_config.json.orvofram-bak";
    if (auto saved = replace_file(backup, **text, file_mode(write_target(config_file))); !saved) {
      return fail(saved.error());
    }
    return fail(std::string(unreadable_config_message));
  }

  auto& servers = (*config)["mcpServers"];
  if (!servers.is_object()) servers = nlohmann::json::object();
  servers["orvo-framlet"] = server_entry(script, *node, places.captures_dir);

  std::string written;
  try {
    written = config->dump(2);
  } catch (const nlohmann::json::exception& error) {
    return fail(error.what());
  }
  const fs::path target = write_target(config_file);
  if (auto writable = check_writable(target); !writable) return fail(writable.error());
  if (auto replaced = replace_file(target, written, file_mode(target)); !replaced) return fail(replaced.error());
  return std::string(connected_message);
}

}  // namespace orvo::integrations
