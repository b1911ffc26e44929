/*
 * Checks the preview PayloadStore holds: it is tied to the capture it was set for, each request
 * puts a new one-time body under a fresh path, and a later capture's preview replaces it.
 */
#include "framework/payload_store.h"

#include <gtest/gtest.h>

namespace orvo::framework {
namespace {

TEST(PayloadStore, APreviewIsServedOnlyWithTheValueItWasSetForEachTimeAsANewOneTimeBody) {
  PayloadStore store;
  auto capture = std::make_shared<const std::string>("capture one");
  // Before any preview is set, asking gives nothing.
  EXPECT_EQ(store.put_preview_of("capture one"), std::nullopt);
  store.set_preview(capture, {"preview one", 3840, 2160});

  // The capture is matched by its bytes: a different string misses, while "capture one" passed as
  // a plain string matches the shared pointer's content.
  EXPECT_EQ(store.put_preview_of("capture two"), std::nullopt);
  const auto first = store.put_preview_of("capture one");
  const auto second = store.put_preview_of("capture one");
  ASSERT_TRUE(first && second);
  // Each request gets its own path and the stored size; each path serves the bytes once as
  // image/png and is gone after.
  EXPECT_NE(first->path, second->path);
  EXPECT_EQ(first->width, 3840u);
  EXPECT_EQ(first->height, 2160u);
  for (const auto& path : {first->path, second->path}) {
    const auto body = store.take(path);
    ASSERT_TRUE(body.has_value());
    EXPECT_EQ(*body->bytes, "preview one");
    EXPECT_EQ(body->type, "image/png");
    EXPECT_EQ(store.take(path), std::nullopt);
  }

  // The next capture's preview replaces it; a capture with none has none.
  store.set_preview(std::make_shared<const std::string>("capture two"), {"", 3840, 2160});
  // A preview given empty bytes is not offered, and setting it still drops the earlier capture's
  // preview.
  EXPECT_EQ(store.put_preview_of("capture one"), std::nullopt);
  EXPECT_EQ(store.put_preview_of("capture two"), std::nullopt);
}

}  // namespace
}  // namespace orvo::framework
