#pragma once

#include <cstdint>

namespace orvo::capture {

// The Adler-32 of A followed by B, from the sums of A and B and the length of B.
std::uint32_t adler32_combine(std::uint32_t adler_a, std::uint32_t adler_b, std::uint64_t length_b);

}  // namespace orvo::capture
