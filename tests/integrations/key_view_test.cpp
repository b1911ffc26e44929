#include "integrations/key_view.h"
#include "key_store_printing.h"

#include <gtest/gtest.h>

#include <string>

namespace orvo::integrations {
namespace {

TEST(MaskKey, ShowsHeadAndTailFromThirteenCharacters) {
  struct Case {
    std::string secret;
    std::string masked;
  };
  const Case cases[] = {
      {"", "••••"},
      {"sk-ant-12345", "••••"},            // 12 characters
      {"sk-ant-123456", "sk-ant-…3456"},   // 13 characters
      {" \u3000sk-ant-12345\t\n", "••••"},  // white space around does not count
      {"\u00A0sk-ant-api03-abcdefWXYZ ", "sk-ant-…WXYZ"},
      // Outside the Basic Multilingual Plane a character is one scalar value, though two
      // UTF-16 units and four UTF-8 bytes.
      {"𝔸𝔹ℂ𝔻𝔼𝔽𝔾ℍ𝕀𝕁𝕂𝕃", "••••"},
      {"𝔸𝔹ℂ𝔻𝔼𝔽𝔾ℍ𝕀𝕁𝕂𝕃𝕄", "𝔸𝔹ℂ𝔻𝔼𝔽𝔾…𝕁𝕂𝕃𝕄"},
      {"é😀ab😀cd😀ef😀gh😀", "é😀ab😀cd…😀gh😀"},
  };
  for (const auto& c : cases) EXPECT_EQ(mask_key(c.secret), c.masked) << c.secret;
}

TEST(KeyViewsToJson, WritesCompactObjectsInFieldOrder) {
  EXPECT_EQ(key_views_to_json({}), "[]");
  const std::vector<KeyView> views{{"k1", "W\"ork", true, "sk-ant-…3456"}, {"k2", "Hömé\n", false, "••••"}};
  EXPECT_EQ(key_views_to_json(views),
            R"([{"id":"k1","label":"W\"ork","active":true,"masked":"sk-ant-…3456"},)"
            R"({"id":"k2","label":"Hömé\n","active":false,"masked":"••••"}])");
}

}  // namespace
}  // namespace orvo::integrations
