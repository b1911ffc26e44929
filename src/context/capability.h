#pragma once

#include <string_view>
#include <vector>

#include "framework/acl.h"

namespace orvo::context {

// The windows that the page capability covers, in grant order.
inline constexpr std::string_view capability_windows[] = {"editor", "main", "overlay"};

// Every framework operation granted to the pages, by full name ("plugin:window|close").
std::vector<std::string> granted_operations();

// The resolved capability: each granted operation with one grant (local pages, the three
// window labels), and the link opener's URL scope.
framework::CommandPermissions page_capability();

}  // namespace orvo::context
