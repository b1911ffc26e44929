/*
 * Reads PNG files with zlib alone, so the encoder's output is judged without relying on a PNG
 * library. read_chunks splits the file and checks lengths and CRCs. inflate_image_data adds the
 * IHDR and IEND rules and inflates the joined IDAT data to its exact filtered size, which
 * inflate_png then unfilters into pixels. standalone_strips rebuilds each strip as its own PNG
 * from the stRP table. decoding_mismatch and strips_mismatch combine these checks with a supplied
 * decoder into one message that is empty on success.
 */
#include "png_reading.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

namespace orvo::test_support {
namespace {

constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Big-endian, the byte order of every PNG integer.
std::uint32_t read_u32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) | (std::uint32_t{bytes[at + 2]} << 8) |
         bytes[at + 3];
}

void append_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void append_chunk(std::vector<std::uint8_t>& out, const char* type, std::span<const std::uint8_t> data) {
  append_u32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t type_at = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // The CRC covers the type and the data but not the length, so it is computed from type_at to the
  // end once both are appended.
  append_u32(out, static_cast<std::uint32_t>(crc32(0, out.data() + type_at, static_cast<uInt>(out.size() - type_at))));
}

struct Chunk {
  std::string type;
  std::span<const std::uint8_t> data;
};

// The chunks after the signature, or an error for a file that is cut short or has a bad CRC.
Result<std::vector<Chunk>> read_chunks(std::span<const std::uint8_t> png) {
  if (png.size() < 8 || std::memcmp(png.data(), signature, 8) != 0) return fail("bad signature");
  std::vector<Chunk> chunks;
  for (std::size_t at = 8; at < png.size();) {
    // Every chunk has 12 bytes besides its data: the length, the type and the CRC.
    if (png.size() - at < 12) return fail("truncated chunk");
    const std::uint32_t length = read_u32(png, at);
    // Compared as remaining minus 12 rather than as at + 12 + length, so a huge length cannot
    // wrap. For example, at 8 in a 33-byte file, a length of exactly 13 still fits.
    if (length > png.size() - at - 12) return fail("chunk longer than the file");
    const std::string type(reinterpret_cast<const char*>(png.data() + at + 4), 4);
    // Checked before the chunk is kept, so every returned span lies in a chunk whose CRC matched.
    const auto crc = static_cast<std::uint32_t>(crc32(0, png.data() + at + 4, length + 4));
    if (crc != read_u32(png, at + 8 + length)) return fail("bad CRC in " + type);
    chunks.push_back({type, png.subspan(at + 8, length)});
    at += 12 + length;
  }
  return chunks;
}

struct Inflated {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> filtered;
};

Result<Inflated> inflate_image_data(std::span<const std::uint8_t> png) {
  auto chunks = read_chunks(png);
  if (!chunks) return fail(chunks.error());
  if (chunks->empty() || chunks->front().type != "IHDR") return fail("IHDR is not first");
  if (chunks->back().type != "IEND") return fail("IEND is not last");
  const auto header = chunks->front().data;
  if (header.size() != 13) return fail("IHDR length");
  // Bytes 8 to 12 of IHDR are bit depth, colour type, compression, filter method and interlace.
  // Only depth 8 with colour type 6 and all three methods 0 is accepted.
  if (header[8] != 8 || header[9] != 6 || header[10] != 0 || header[11] != 0 || header[12] != 0)
    return fail("not 8-bit RGBA");
  Inflated image{read_u32(header, 0), read_u32(header, 4), {}};
  std::vector<std::uint8_t> idat;
  for (const Chunk& chunk : *chunks) {
    if (chunk.type == "IDAT") idat.insert(idat.end(), chunk.data.begin(), chunk.data.end());
  }
  // Each row is one filter byte plus four bytes per pixel; for example, a 2 x 3 image gives (8 +
  // 1) * 3 = 27 bytes.
  const std::size_t expected = (std::size_t{image.width} * 4 + 1) * image.height;
  // One byte of headroom means a stream longer than expected either fails to fit or fills the
  // extra byte, so it cannot pass as exactly the right length.
  image.filtered.resize(expected + 1);
  uLongf inflated_size = image.filtered.size();
  const int status = uncompress(image.filtered.data(), &inflated_size, idat.data(), idat.size());
  if (status != Z_OK) return fail("zlib stream does not inflate: " + std::to_string(status));
  if (inflated_size != expected)
    return fail("inflated " + std::to_string(inflated_size) + " bytes, not " + std::to_string(expected));
  // Drops the headroom byte once the size is confirmed.
  image.filtered.resize(expected);
  return image;
}

std::uint8_t paeth(int left, int above, int above_left) {
  const int estimate = left + above - above_left;
  const int to_left = std::abs(estimate - left);
  const int to_above = std::abs(estimate - above);
  const int to_above_left = std::abs(estimate - above_left);
  // Ties go to left, then above, as the Paeth predictor defines.
  if (to_left <= to_above && to_left <= to_above_left) return static_cast<std::uint8_t>(left);
  if (to_above <= to_above_left) return static_cast<std::uint8_t>(above);
  return static_cast<std::uint8_t>(above_left);
}

}  // namespace

std::string png_structure_error(std::span<const std::uint8_t> png) {
  const auto image = inflate_image_data(png);
  // An empty string means the file passed every check in inflate_image_data.
  return image ? std::string() : image.error();
}

std::vector<std::string> chunk_types(std::span<const std::uint8_t> png) {
  std::vector<std::string> types;
  const auto chunks = read_chunks(png);
  if (chunks) {
    for (const Chunk& chunk : *chunks) types.push_back(chunk.type);
  }
  return types;
}

Result<platform::RgbaImage> inflate_png(std::span<const std::uint8_t> png) {
  auto inflated = inflate_image_data(png);
  if (!inflated) return fail(inflated.error());
  const std::size_t row_bytes = std::size_t{inflated->width} * 4;
  platform::RgbaImage image{inflated->width, inflated->height, std::vector<std::uint8_t>(row_bytes * inflated->height)};
  const std::vector<std::uint8_t> zero_row(row_bytes);
  for (std::uint32_t y = 0; y < image.height; ++y) {
    // Each filtered row is its filter-type byte followed by row_bytes bytes.
    const std::uint8_t* in = inflated->filtered.data() + y * (row_bytes + 1);
    std::uint8_t* row = image.pixels.data() + y * row_bytes;
    // Rows are unfiltered in place from top to bottom, so the row above already holds final
    // pixels; the first row predicts from zeros.
    const std::uint8_t* above = y == 0 ? zero_row.data() : row - row_bytes;
    for (std::size_t i = 0; i < row_bytes; ++i) {
      // The left neighbour is the same channel one pixel back, already reconstructed in this row;
      // the first pixel uses 0.
      const int left = i >= 4 ? row[i - 4] : 0;
      const int above_left = i >= 4 ? above[i - 4] : 0;
      int predicted = 0;
      switch (in[0]) {
        case 0: break;
        case 1: predicted = left; break;
        case 2: predicted = above[i]; break;
        // Integer division rounds down, as the Average filter specifies.
        case 3: predicted = (left + above[i]) / 2; break;
        case 4: predicted = paeth(left, above[i], above_left); break;
        default: return fail("unknown filter type " + std::to_string(in[0]) + " in row " + std::to_string(y));
      }
      // The cast makes the sum wrap modulo 256, which is how PNG filters add.
      row[i] = static_cast<std::uint8_t>(in[1 + i] + predicted);
    }
  }
  return image;
}

std::vector<StripPng> standalone_strips(std::span<const std::uint8_t> png) {
  std::vector<StripPng> strips;
  const auto chunks = read_chunks(png);
  if (!chunks) return strips;
  std::vector<std::span<const std::uint8_t>> idats;
  std::span<const std::uint8_t> table;
  std::span<const std::uint8_t> header;
  for (const Chunk& chunk : *chunks) {
    if (chunk.type == "IHDR") header = chunk.data;
    if (chunk.type == "stRP") table = chunk.data;
    if (chunk.type == "IDAT") idats.push_back(chunk.data);
  }
  // Each IDAT needs one 8-byte stRP entry, holding its row count and then its Adler-32. Any other
  // layout gives no strips.
  if (header.size() != 13 || table.size() != idats.size() * 8) return strips;
  for (std::size_t i = 0; i < idats.size(); ++i) {
    const bool first = i == 0;
    const bool last = i + 1 == idats.size();
    // The first IDAT opens with the whole stream's two-byte zlib header, and the last ends with
    // its four-byte Adler-32. Both are stripped, so each strip keeps only its deflate data.
    auto deflated = idats[i].subspan(first ? 2 : 0);
    if (last) deflated = deflated.first(deflated.size() - 4);
    std::vector<std::uint8_t> data = {0x78, 0x01};
    data.insert(data.end(), deflated.begin(), deflated.end());
    // Every strip except the last gets the final empty block described in the header; the last
    // strip's data already ends the stream.
    if (!last) data.insert(data.end(), {0x03, 0x00});
    // The strip's own Adler-32 from the table closes its zlib stream.
    append_u32(data, read_u32(table, i * 8 + 4));

    StripPng strip{read_u32(table, i * 8), std::vector<std::uint8_t>(std::begin(signature), std::end(signature))};
    std::vector<std::uint8_t> strip_header(header.begin(), header.end());
    // Overwrites IHDR's height (bytes 4 to 7, big-endian) with the strip's row count, keeping the
    // width and format.
    for (int k = 0; k < 4; ++k) strip_header[4 + k] = static_cast<std::uint8_t>(strip.rows >> (24 - 8 * k));
    append_chunk(strip.png, "IHDR", strip_header);
    append_chunk(strip.png, "IDAT", data);
    append_chunk(strip.png, "IEND", {});
    strips.push_back(std::move(strip));
  }
  return strips;
}

std::string decoding_mismatch(std::span<const std::uint8_t> png, const platform::RgbaImage& expected,
                              const PngDecoder& decode) {
  // Structure is checked first, so a decoder that forgives a broken file cannot hide it.
  if (std::string error = png_structure_error(png); !error.empty()) return error;
  const auto decoded = decode(png);
  if (!decoded) return decoded.error();
  if (decoded->width != expected.width || decoded->height != expected.height) {
    return "decoded " + std::to_string(decoded->width) + "x" + std::to_string(decoded->height);
  }
  return decoded->pixels == expected.pixels ? std::string() : "the pixels differ";
}

std::string strips_mismatch(std::span<const std::uint8_t> png, const platform::RgbaImage& expected,
                            const PngDecoder& decode) {
  const std::vector<StripPng> strips = standalone_strips(png);
  if (strips.empty()) return "no strips";
  std::vector<std::uint8_t> joined;
  for (std::size_t i = 0; i < strips.size(); ++i) {
    const std::string strip = "strip " + std::to_string(i) + ": ";
    if (std::string error = png_structure_error(strips[i].png); !error.empty()) return strip + error;
    const auto decoded = decode(strips[i].png);
    if (!decoded) return strip + decoded.error();
    // Each strip must decode to exactly the rows the table gives before its pixels are joined.
    if (decoded->height != strips[i].rows) return strip + std::to_string(decoded->height) + " rows";
    joined.insert(joined.end(), decoded->pixels.begin(), decoded->pixels.end());
  }
  // Joined in table order, the strips must reproduce the whole image byte for byte.
  return joined == expected.pixels ? std::string() : "the strips together differ from the image";
}

}  // namespace orvo::test_support
