#include <zlib.h>

#include <algorithm>
#include <new>

#include "capture/strip_deflater.h"

namespace orvo::capture {

struct StripDeflater::Stream {
  z_stream stream{};

  Stream() {
    // Negative window bits: raw deflate, the encoder writes the zlib header and sum itself.
    if (deflateInit2(&stream, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::bad_alloc();
  }
  ~Stream() { deflateEnd(&stream); }
};

StripDeflater::StripDeflater() : stream_(std::make_unique<Stream>()) {}
StripDeflater::~StripDeflater() = default;

void StripDeflater::start() { deflateReset(&stream_->stream); }

bool StripDeflater::deflate(std::span<const std::uint8_t> input, bool strip_ends, bool image_ends,
                            DeflatedBytes& out) {
  z_stream& stream = stream_->stream;
  stream.next_in = const_cast<Bytef*>(input.data());
  stream.avail_in = static_cast<uInt>(input.size());
  const int flush = !strip_ends ? Z_NO_FLUSH : image_ends ? Z_FINISH : Z_SYNC_FLUSH;
  for (;;) {
    if (out.size() == out.capacity()) out.grow(std::size_t{1} << 16);
    stream.next_out = out.data() + out.size();
    stream.avail_out = static_cast<uInt>(std::min<std::size_t>(out.capacity() - out.size(), UINT32_MAX));
    const int status = ::deflate(&stream, flush);
    out.set_size(static_cast<std::size_t>(stream.next_out - out.data()));
    const bool input_taken = stream.avail_in == 0;
    if (flush == Z_FINISH) {
      if (status == Z_STREAM_END) return true;
      if (status != Z_OK) return false;
      continue;
    }
    // All input taken and nothing held back: the last call filled the output exactly.
    if (status == Z_BUF_ERROR && input_taken) return true;
    if (status != Z_OK) return false;
    // With output space left over, zlib has written all it holds for this flush.
    if (input_taken && stream.avail_out > 0) return true;
  }
}

std::uint32_t png_crc32(std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint32_t>(crc32_z(0, bytes.data(), bytes.size()));
}

std::uint32_t adler32_update(std::uint32_t adler, std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint32_t>(adler32_z(adler, bytes.data(), bytes.size()));
}

}  // namespace orvo::capture
