#pragma once

#include <string>

class QUrl;

namespace orvo::framework {

// The pages' one local origin: a custom scheme served from the embedded files.
inline constexpr const char* app_scheme = "orvo";
inline constexpr const char* app_host = "localhost";

std::string app_origin();             // "orvo://localhost"
bool is_app_origin(const QUrl& url);  // same scheme and host as our pages

}  // namespace orvo::framework
