#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace orvo::framework {

// Values too large for the page channel, each readable once through the asset scheme.
// A value no page came for (its page closed first) is dropped after a while.
class PayloadStore {
 public:
  // Returns the path under which the value is served ("/__payload/<token>").
  std::string put(std::string json_text);
  std::optional<std::string> take(const std::string& path);

  static constexpr const char* prefix = "/__payload/";

 private:
  std::mutex mutex_;
  struct Stored {
    std::string json_text;
    std::chrono::steady_clock::time_point since;
  };
  std::map<std::string, Stored> values_;
};

}  // namespace orvo::framework
