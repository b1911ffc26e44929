/*
 * Tests the base64 encoder and decoder three ways: against known pairs, against Qt's encoder on
 * random input of several megabytes, and on malformed text whose error messages must match
 * exactly.
 */
#include "capture/base64.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <random>
#include <string>
#include <vector>

namespace orvo::capture {
namespace {

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// Each pair is checked both ways. For example, f is the byte 0x66, whose 8 bits fill one symbol
// and part of a second, so two = complete the group: Zg==.
TEST(Base64, KnownEncodingsBothWays) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xff\xfe\xfd", "//79"},
      {std::string("\0\0", 2), "AAA="},
  };
  for (const auto& [plain, encoded] : cases) {
    SCOPED_TRACE(encoded);
    EXPECT_EQ(base64_encode(bytes_of(plain)), encoded);
    EXPECT_EQ(base64_decode(encoded), bytes_of(plain));
  }
}

TEST(Base64, LargeInputsMatchAnIndependentEncoder) {
  // Sizes around the split into parallel parts, and each possible tail length.
  std::mt19937 random(11);
  // The fixed seed 11 gives the same bytes on every run, and only the low byte of each 32-bit draw
  // is kept.
  for (const std::size_t size : {std::size_t{1} << 20, (std::size_t{3} << 20) + 1, (std::size_t{5} << 20) + 2}) {
    SCOPED_TRACE(size);
    std::vector<std::uint8_t> bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    const QByteArray expected =
        QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(size)).toBase64();
    const std::string text = base64_encode(bytes);
    ASSERT_EQ(text, expected.toStdString());
    EXPECT_EQ(base64_decode(text), bytes);
  }
}

// Offsets count bytes from the start of the text, so the two-byte UTF-8 character at offset 6 is
// reported by its first byte, 195. For Zh==, h has index 33, binary 100001. With one output byte,
// the last symbol's low four bits are dropped, so the nonzero 0001 is refused, unlike g (32) in
// Zg==.
TEST(Base64, DecodingErrorsNameTheProblem) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"data:image/png;base64,iVBORw0KGgo=", "Invalid symbol 58, offset 4."},
      {"Zm9v\n", "Invalid symbol 10, offset 4."},
      {"Zm 9v", "Invalid symbol 32, offset 2."},
      {"Zm9vYg\xc3\xa9", "Invalid symbol 195, offset 6."},
      {"Zg==Zg==", "Invalid symbol 61, offset 2."},  // padding before the end
      {"Zm=v", "Invalid symbol 61, offset 2."},
      {"Z===", "Invalid symbol 61, offset 1."},
      {"Zm9v====", "Invalid symbol 61, offset 4."},
      {"Zm9v=", "Invalid symbol 61, offset 4."},
      {"Z", "Invalid input length: 1"},
      {"Zm9vY", "Invalid input length: 5"},
      {"Zm9vYg", "Invalid padding"},  // the last group lacks its padding
      {"Zm9vYg=", "Invalid padding"},
      {"Zm8==", "Invalid symbol 61, offset 3."},  // too long: a whole group before the stray "="
      {"Zh==", "Invalid last symbol 104, offset 1."},
      {"Zm9=", "Invalid last symbol 57, offset 2."},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(base64_decode(text), fail(message));
  }
}

}  // namespace
}  // namespace orvo::capture
