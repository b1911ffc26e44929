#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "framework/page_value.h"

namespace orvo::framework {

// Values too large for the page channel, each readable once through the asset scheme.
// A value no page came for (its page closed first) is dropped after a while.
class PayloadStore {
 public:
  struct Body {
    SharedText bytes;
    // The MIME type it is served with.
    std::string type;
  };

  // Returns the path under which the body is served ("/__payload/<token>").
  std::string put(Body body);
  std::optional<Body> take(const std::string& path);

  // A picture of a large string value (the latest one set), served with the value wherever
  // it is sent, so that a page can show it while it reads and decodes the value. `width` and
  // `height` are those of the image the value holds, which the picture shows smaller: the page
  // can lay the picture out before the value has arrived.
  struct Preview {
    std::string png;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
  };
  void set_preview(std::shared_ptr<const std::string> value, Preview preview);
  // Where a new copy of the preview is served (`path`), when the value is the one it was set for.
  struct ServedPreview {
    std::string path;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
  };
  std::optional<ServedPreview> put_preview_of(const std::string& value);

  static constexpr const char* prefix = "/__payload/";

 private:
  std::mutex mutex_;
  struct Stored {
    Body body;
    std::chrono::steady_clock::time_point since;
  };
  std::map<std::string, Stored> values_;
  std::shared_ptr<const std::string> preview_value_;
  // Served as it is to every page the value goes to.
  SharedText preview_png_;
  std::uint32_t preview_width_ = 0;
  std::uint32_t preview_height_ = 0;
};

}  // namespace orvo::framework
