#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace orvo::framework {

// Values too large for the page channel, each readable once through the asset scheme.
class PayloadStore {
 public:
  // Returns the path under which the value is served ("/__payload/<token>").
  std::string put(std::string json_text);
  std::optional<std::string> take(const std::string& path);

  static constexpr const char* prefix = "/__payload/";

 private:
  std::mutex mutex_;
  std::map<std::string, std::string> values_;
};

}  // namespace orvo::framework
