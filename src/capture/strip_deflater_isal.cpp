/*
 * Implements StripDeflater on ISA-L's igzip. start re-initialises the stream for each strip, and
 * deflate feeds input and grows the output until the requested flush completes. The stream and its
 * level-1 work buffer persist in Stream between calls.
 */
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <vector>

#include "capture/strip_deflater.h"

namespace orvo::capture {

struct StripDeflater::Stream {
  isal_zstream stream{};
  // Level 1 compression needs a caller-supplied work buffer of this default size.
  std::vector<std::uint8_t> level_buffer = std::vector<std::uint8_t>(ISAL_DEF_LVL1_DEFAULT);
};

StripDeflater::StripDeflater() : stream_(std::make_unique<Stream>()) {}
StripDeflater::~StripDeflater() = default;

void StripDeflater::start() {
  isal_zstream& stream = stream_->stream;
  isal_deflate_init(&stream);
  stream.level = 1;
  stream.level_buf = stream_->level_buffer.data();
  stream.level_buf_size = static_cast<std::uint32_t>(stream_->level_buffer.size());
  stream.gzip_flag = IGZIP_DEFLATE;
}

bool StripDeflater::deflate(std::span<const std::uint8_t> input, bool strip_ends, bool image_ends,
                            DeflatedBytes& out) {
  isal_zstream& stream = stream_->stream;
  stream.next_in = const_cast<std::uint8_t*>(input.data());
  stream.avail_in = static_cast<std::uint32_t>(input.size());
  // Only a strip's last input sets flush and end flags; earlier inputs keep the NO_FLUSH and
  // end_of_stream 0 that the init in start left.
  if (strip_ends) {
    stream.end_of_stream = image_ends ? 1 : 0;
    stream.flush = image_ends ? NO_FLUSH : SYNC_FLUSH;
  }
  for (;;) {
    // The output grows by 64 KiB whenever it is full, so the library is never given a zero-size
    // output window.
    if (out.size() == out.capacity()) out.grow(std::size_t{1} << 16);
    stream.next_out = out.data() + out.size();
    stream.avail_out = static_cast<std::uint32_t>(std::min<std::size_t>(out.capacity() - out.size(), UINT32_MAX));
    if (isal_deflate(&stream) != COMP_OK) return false;
    out.set_size(static_cast<std::size_t>(stream.next_out - out.data()));
    const bool input_taken = stream.avail_in == 0;
    if (!strip_ends && input_taken) return true;
    // The final block is complete only at ZSTATE_END; a sync flush is complete once the input is
    // used up and output space remains, which shows that nothing was held back.
    if (strip_ends && image_ends && stream.internal_state.state == ZSTATE_END) return true;
    if (strip_ends && !image_ends && input_taken && stream.avail_out > 0) return true;
  }
}

std::uint32_t png_crc32(std::span<const std::uint8_t> bytes) {
  return crc32_gzip_refl(0, bytes.data(), bytes.size());
}

std::uint32_t adler32_update(std::uint32_t adler, std::span<const std::uint8_t> bytes) {
  return isal_adler32(adler, bytes.data(), bytes.size());
}

}  // namespace orvo::capture
