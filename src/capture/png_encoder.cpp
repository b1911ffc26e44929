#include "capture/png_encoder.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <new>
#include <span>
#include <string>

#include "capture/adler32.h"
#include "capture/parallel.h"
#include "capture/png_filter.h"
#include "capture/strip_deflater.h"

// Why this encoder: a region capture is encoded on the event-loop thread, which handles
// nothing else meanwhile. On a 4K desktop frame (bench/capture) libdeflate takes 100-150 ms
// at levels 1 to 6 and ISA-L's deflate ~20 ms at level 1 on one thread; in parallel row
// strips on 8 threads ISA-L takes ~4 ms, for a file 1.08x the size of scrot's. One fixed
// filter, "Up", costs almost nothing and gives files 1-3 % larger than choosing the best
// filter per row. Each strip is deflated on its own thread into byte-aligned blocks (a sync
// flush ends all but the last), so the strips follow one another as one zlib stream; their
// Adler-32 sums are combined. The Windows build, which has no ISA-L, deflates with zlib at
// the same level into the same layout (strip_deflater.h).
//
// The strips are also laid out for decoding in parallel, which a 4K capture needs as much
// as encoding does (a browser decodes a 4K PNG in ~150 ms on one thread): every strip is
// its own IDAT chunk, deflated with a fresh window, and its first row is filtered with
// "Sub", which looks only within the row, so the strip refers to nothing before it. The
// ancillary chunk "stRP" ahead of the image data lists each strip's row count and Adler-32
// sum (two big-endian 32-bit words per strip), which is all a reader needs to make a PNG of
// each strip on its own. Decoders that do not know the chunk skip it, as they skip every
// unknown ancillary chunk.

namespace orvo::capture {
namespace {

constexpr std::array<std::uint8_t, 8> png_signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Deflate, 32 KiB window, "fastest" level; the check bits make the pair a multiple of 31.
constexpr std::array<std::uint8_t, 2> zlib_header = {0x78, 0x01};

// Strips are small enough that their deflate output fits one IDAT chunk (under 2^31 bytes).
constexpr std::size_t max_strip_bytes = std::size_t{1} << 30;
// Below this a strip costs more in hand-over between threads than it saves.
constexpr std::size_t min_strip_bytes = std::size_t{1} << 19;
// Photographs deflate slower than flat UI, so strips are cut smaller than one per thread
// for the threads to share the work evenly.
constexpr std::size_t strips_per_thread = 4;
// Rows are filtered and handed to deflate this many bytes at a time.
constexpr std::size_t chunk_bytes = std::size_t{1} << 18;

const char* const out_of_memory = "Not enough memory to encode the image as PNG";

std::array<std::uint8_t, 4> big_endian(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
          static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

void append(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

void append_chunk(std::vector<std::uint8_t>& out, const char (&type)[5],
                  std::initializer_list<std::span<const std::uint8_t>> parts) {
  std::size_t length = 0;
  for (auto part : parts) length += part.size();
  append(out, big_endian(static_cast<std::uint32_t>(length)));
  const std::size_t type_at = out.size();
  append(out, std::span(reinterpret_cast<const std::uint8_t*>(type), 4));
  for (auto part : parts) append(out, part);
  const std::uint32_t crc = png_crc32(std::span(out).subspan(type_at));
  append(out, big_endian(crc));
}

struct Strip {
  std::uint32_t first_row = 0;
  std::uint32_t end_row = 0;
  DeflatedBytes deflated;
  std::uint32_t adler = 1;
  std::uint64_t filtered_bytes = 0;
  std::string error;
};

// What one thread needs to deflate a strip, kept for the thread's next strips: allocating
// it afresh per strip cost more page faults than the deflating.
struct StripWorkspace {
  StripDeflater deflater;
  std::vector<std::uint8_t> row_slots;
  std::vector<std::uint8_t> chunk;

  void start(std::size_t row_bytes, std::size_t chunk_size) {
    deflater.start();
    row_slots.resize(row_bytes * 2);
    chunk.resize(chunk_size);
  }
};

void deflate_strip(const PixelRows& image, bool last_strip, Strip& strip) {
  const std::size_t row_bytes = std::size_t{image.width()} * 4;
  const std::size_t filtered_row_bytes = row_bytes + 1;
  const std::size_t rows_per_chunk = std::max<std::size_t>(1, chunk_bytes / filtered_row_bytes);
  thread_local StripWorkspace workspace;
  workspace.start(row_bytes, rows_per_chunk * filtered_row_bytes);
  // About what a screen deflates to; grown when it is not enough.
  strip.deflated.grow((strip.end_row - strip.first_row) * filtered_row_bytes / 6 + 1024);

  // Two row slots used in turn, so that the row above is still there when the next is read.
  std::uint8_t* const slots[2] = {workspace.row_slots.data(), workspace.row_slots.data() + row_bytes};
  const std::uint8_t* above = nullptr;
  std::uint32_t row = strip.first_row;
  while (row < strip.end_row) {
    const std::uint32_t chunk_end =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(strip.end_row, std::uint64_t{row} + rows_per_chunk));
    std::uint8_t* out = workspace.chunk.data();
    for (; row < chunk_end; ++row) {
      const std::uint8_t* current = image.row(row, slots[(row - strip.first_row) % 2]);
      if (row == strip.first_row) {
        sub_filter_png_row(current, row_bytes, out);
      } else {
        filter_png_row(current, above, row_bytes, out);
      }
      above = current;
      out += filtered_row_bytes;
    }
    const std::span<const std::uint8_t> filtered(workspace.chunk.data(), out);
    strip.adler = adler32_update(strip.adler, filtered);
    strip.filtered_bytes += filtered.size();
    if (!workspace.deflater.deflate(filtered, row == strip.end_row, last_strip, strip.deflated)) {
      strip.error = "Compressing the image failed";
      return;
    }
  }
}

std::vector<Strip> plan_strips(const PixelRows& image) {
  const std::size_t filtered_row_bytes = std::size_t{image.width()} * 4 + 1;
  const std::size_t total = filtered_row_bytes * image.height();
  std::size_t count = std::clamp<std::size_t>(total / min_strip_bytes, 1, parallel_width() * strips_per_thread);
  count = std::max(count, (total + max_strip_bytes - 1) / max_strip_bytes);
  count = std::min<std::size_t>(count, image.height());
  std::vector<Strip> strips(count);
  for (std::size_t i = 0; i < count; ++i) {
    strips[i].first_row = static_cast<std::uint32_t>(image.height() * i / count);
    strips[i].end_row = static_cast<std::uint32_t>(image.height() * (i + 1) / count);
  }
  return strips;
}

}  // namespace

Result<std::vector<std::uint8_t>> encode_png(const PixelRows& image) {
  if (image.width() == 0 || image.height() == 0) return fail("Cannot encode an image without pixels as PNG");
  // One filtered row has to fit the deflate input window of 32-bit length.
  if (image.width() > (1u << 28)) return fail("The image is too wide to encode as PNG");

  try {
    std::vector<Strip> strips = plan_strips(image);
    run_in_parallel(strips.size(), [&](std::size_t i) {
      try {
        deflate_strip(image, i + 1 == strips.size(), strips[i]);
      } catch (const std::bad_alloc&) {
        strips[i].error = out_of_memory;
      }
    });

    std::size_t total = png_signature.size() + 25 + 12 + strips.size() * 8 + 12 + zlib_header.size() + 4;
    std::uint32_t adler = 1;
    for (const Strip& strip : strips) {
      if (!strip.error.empty()) return fail(strip.error);
      total += strip.deflated.size() + 12;
      adler = adler32_combine(adler, strip.adler, strip.filtered_bytes);
    }

    std::vector<std::uint8_t> png;
    png.reserve(total);
    append(png, png_signature);
    const auto width = big_endian(image.width());
    const auto height = big_endian(image.height());
    // 8 bits per sample, colour type 6 (RGBA), deflate, adaptive filtering method, no interlace.
    const std::array<std::uint8_t, 5> format = {8, 6, 0, 0, 0};
    append_chunk(png, "IHDR", {width, height, format});
    std::vector<std::uint8_t> strip_table;
    for (const Strip& strip : strips) {
      append(strip_table, big_endian(strip.end_row - strip.first_row));
      append(strip_table, big_endian(strip.adler));
    }
    append_chunk(png, "stRP", {strip_table});
    const auto adler_bytes = big_endian(adler);
    for (std::size_t i = 0; i < strips.size(); ++i) {
      const bool first = i == 0;
      const bool last = i + 1 == strips.size();
      append_chunk(png, "IDAT",
                   {first ? std::span<const std::uint8_t>(zlib_header) : std::span<const std::uint8_t>(),
                    strips[i].deflated.bytes(),
                    last ? std::span<const std::uint8_t>(adler_bytes) : std::span<const std::uint8_t>()});
    }
    append_chunk(png, "IEND", {});
    return png;
  } catch (const std::bad_alloc&) {
    return fail(out_of_memory);
  }
}

Result<std::vector<std::uint8_t>> encode_png(const platform::RgbaImage& image) { return encode_png(ImageRows(image)); }

}  // namespace orvo::capture
