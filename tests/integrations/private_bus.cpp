#include "private_bus.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

extern char** environ;

namespace orvo::testing {
namespace {

// Starts `argv` with its standard input and output on pipes; gives the PID.
pid_t spawn_with_pipes(char* const argv[], int& to_child, int& from_child) {
  int in[2], out[2];
  if (::pipe(in) != 0 || ::pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  pid_t pid = -1;
  if (::posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  to_child = in[1];
  from_child = out[0];
  return pid;
}

bool name_has_owner(GDBusConnection* bus, const char* name) {
  GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name),
                                                G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  if (!reply) return false;
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  g_variant_unref(reply);
  return owned;
}

}  // namespace

std::filesystem::path make_private_home(const char* prefix) {
  std::string pattern = std::string("/tmp/") + prefix + ".XXXXXX";
  if (!::mkdtemp(pattern.data())) {
    ADD_FAILURE() << "cannot make " << pattern;
    return {};
  }
  for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
    ::setenv(variable, pattern.c_str(), 1);
  }
  return pattern;
}

pid_t start_private_bus(const std::filesystem::path& dir, std::string_view extra_policy_rules) {
  const auto config = dir / "bus.conf";
  std::ofstream(config) << "<busconfig><type>session</type><listen>unix:dir=" << dir.string()
                        << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                           "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                           "<allow own=\"*\"/>"
                        << extra_policy_rules << "</policy></busconfig>";
  const std::string config_argument = "--config-file=" + config.string();
  char* argv[] = {const_cast<char*>("dbus-daemon"), const_cast<char*>(config_argument.c_str()),
                  const_cast<char*>("--nofork"), const_cast<char*>("--print-address"), nullptr};
  int to_bus = -1, from_bus = -1;
  const pid_t pid = spawn_with_pipes(argv, to_bus, from_bus);
  ::close(to_bus);
  std::string address;
  char c;
  while (pid > 0 && ::read(from_bus, &c, 1) == 1 && c != '\n') address += c;
  ::close(from_bus);
  if (pid < 0 || address.empty()) {
    ADD_FAILURE() << "cannot start a bus daemon";
    if (pid > 0) stop_started(pid);
    return -1;
  }
  ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  return pid;
}

pid_t start_keyring_service() {
  char* argv[] = {const_cast<char*>("gnome-keyring-daemon"), const_cast<char*>("--foreground"),
                  const_cast<char*>("--unlock"), const_cast<char*>("--components=secrets"), nullptr};
  int to_daemon = -1, from_daemon = -1;
  const pid_t pid = spawn_with_pipes(argv, to_daemon, from_daemon);
  // The password of the new login keyring, read until the end of the input.
  if (::write(to_daemon, "orvo-test", 9) != 9) ADD_FAILURE() << "cannot hand the keyring its password";
  ::close(to_daemon);
  ::close(from_daemon);
  if (pid < 0) {
    ADD_FAILURE() << "cannot start gnome-keyring-daemon";
    return -1;
  }
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (bus && !name_has_owner(bus, "org.freedesktop.secrets") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const bool ready = bus && name_has_owner(bus, "org.freedesktop.secrets");
  if (bus) g_object_unref(bus);
  if (!ready) {
    ADD_FAILURE() << "the keyring service did not come up";
    stop_started(pid);
    return -1;
  }
  return pid;
}

void stop_started(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}

}  // namespace orvo::testing
