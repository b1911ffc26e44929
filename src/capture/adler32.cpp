#include "capture/adler32.h"

namespace orvo::capture {

// With s1 = 1 + the sum of the bytes and s2 = the sum of s1 after each byte (both mod
// 65521): appending B adds B's bytes to s1 (B's own s1 counts the 1 again) and adds to s2
// B's own s2 plus (A's s1 - 1) once for every byte of B.
std::uint32_t adler32_combine(std::uint32_t adler_a, std::uint32_t adler_b, std::uint64_t length_b) {
  constexpr std::uint64_t modulus = 65521;
  const std::uint64_t a1 = adler_a & 0xffff;
  const std::uint64_t a2 = adler_a >> 16;
  const std::uint64_t b1 = adler_b & 0xffff;
  const std::uint64_t b2 = adler_b >> 16;
  const std::uint64_t s1 = (a1 + b1 + modulus - 1) % modulus;
  const std::uint64_t s2 = (a2 + b2 + (length_b % modulus) * ((a1 + modulus - 1) % modulus)) % modulus;
  return static_cast<std::uint32_t>((s2 << 16) | s1);
}

}  // namespace orvo::capture
