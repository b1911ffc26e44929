#pragma once

#include <string_view>

namespace orvo::framework {

// The content type the pages' files are served with, by extension.
std::string_view mime_type_for(std::string_view path);

}  // namespace orvo::framework
