#pragma once

#include <nlohmann/json.hpp>

namespace orvo {
using Json = nlohmann::json;
}
