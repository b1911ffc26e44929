#pragma once

#include <memory>
#include <string>
#include <variant>

#include "framework/json.h"

namespace orvo::framework {

// A string shared by whoever holds it: a capture's megabytes go to a page, and are served
// to it, without a copy (a fresh copy of 3 MB costs milliseconds of page faults).
using SharedText = std::shared_ptr<const std::string>;

// A value on its way to a page: JSON, or a shared string (an empty one when null).
using PageValue = std::variant<Json, SharedText>;

}  // namespace orvo::framework
