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
  struct Body {
    std::string bytes;
    // The MIME type it is served with.
    std::string type;
  };

  // Returns the path under which the body is served ("/__payload/<token>").
  std::string put(Body body);
  std::optional<Body> take(const std::string& path);

  static constexpr const char* prefix = "/__payload/";

 private:
  std::mutex mutex_;
  struct Stored {
    Body body;
    std::chrono::steady_clock::time_point since;
  };
  std::map<std::string, Stored> values_;
};

}  // namespace orvo::framework
