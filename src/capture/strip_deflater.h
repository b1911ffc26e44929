#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "capture/deflated_bytes.h"

namespace orvo::capture {

// The deflate and the checksums under the PNG encoder. ISA-L where the build has it (the
// fastest, see png_encoder.cpp); zlib in the Windows build, which has no ISA-L. Both write
// raw deflate at the "fastest" level with a 32 KiB window, what the encoder's zlib header
// announces.
class StripDeflater {
 public:
  StripDeflater();
  ~StripDeflater();
  StripDeflater(const StripDeflater&) = delete;
  StripDeflater& operator=(const StripDeflater&) = delete;

  // Begins a strip with a fresh window, so that it refers to nothing before it.
  void start();
  // Compresses `input` onto `out`; after the strip's last input the output ends
  // byte-aligned (a sync flush), or with the stream's final block after the image's last
  // strip. False when the library fails.
  bool deflate(std::span<const std::uint8_t> input, bool strip_ends, bool image_ends, DeflatedBytes& out);

 private:
  struct Stream;
  std::unique_ptr<Stream> stream_;
};

// The CRC-32 that PNG chunks carry.
std::uint32_t png_crc32(std::span<const std::uint8_t> bytes);
// `adler` continued over `bytes` (start from 1).
std::uint32_t adler32_update(std::uint32_t adler, std::span<const std::uint8_t> bytes);

}  // namespace orvo::capture
