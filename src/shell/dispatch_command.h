#pragma once

#include <string_view>
#include <vector>

#include "framework/command_call.h"

namespace orvo::shell {

// The program's commands by exact name. False when the name is none of them; every call
// it takes is answered exactly once.
bool dispatch_command(const framework::CommandCall& call);

std::vector<std::string_view> command_names();

}  // namespace orvo::shell
