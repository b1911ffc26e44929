#pragma once

#include <nlohmann/json.hpp>

namespace orvo {
// Objects keep the order their members were written in: replies built from a record keep
// the record's field order.
using Json = nlohmann::ordered_json;
}
