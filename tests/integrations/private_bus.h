#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string_view>

namespace orvo::testing {

// A fresh folder that HOME and the XDG folders name from then on, so that nothing started
// here reaches the real home; empty after a test failure.
std::filesystem::path make_private_home(const char* prefix);

// A real session bus daemon listening in `dir`, with an open policy and then
// `extra_policy_rules` (later rules win); DBUS_SESSION_BUS_ADDRESS names it from then on.
// Gives its PID, or -1 after a test failure.
pid_t start_private_bus(const std::filesystem::path& dir, std::string_view extra_policy_rules = "");

// gnome-keyring's Secret Service on the session bus, its keyring unlocked and kept in
// $XDG_DATA_HOME; gives its PID once the service has its name, or -1 after a test failure.
pid_t start_keyring_service();

// Ends a process this test started and waits for it.
void stop_started(pid_t pid);

}  // namespace orvo::testing
