/*
 * Encodes bytes as padded base64 and decodes strict base64 back into bytes. Both directions use
 * tables built at compile time: one maps 12-bit values to symbol pairs, the other maps bytes to
 * symbol values. Encoding fills the string in place. Its whole 3-byte groups are split into
 * disjoint slices that may run in parallel, and the 1- or 2-byte tail is written after them.
 * Decoding is serial. Every group before the last must be four symbols, and only the last group is
 * checked for padding, length and spare bits.
 */
#include "capture/base64.h"

#include <array>

#include "capture/parallel.h"

namespace orvo::capture {
namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Symbol values run only from 0 to 63, so 0xff can never be mistaken for one.
constexpr std::uint8_t not_a_symbol = 0xff;

// Every 12-bit value as its two symbols: one look-up per half of a 3-byte group.
constexpr auto symbol_pairs = [] {
  // There are 4096 entries, one for each 12-bit value. The upper six bits choose the first symbol
  // and the lower six bits the second. For example, 65 gives alphabet[1] twice.
  std::array<std::array<char, 2>, 4096> pairs{};
  for (std::size_t value = 0; value < pairs.size(); ++value)
    pairs[value] = {alphabet[value >> 6], alphabet[value & 63]};
  return pairs;
}();

constexpr auto symbol_values = [] {
  std::array<std::uint8_t, 256> values{};
  // Every byte outside the alphabet, "=" included, stays not_a_symbol, so padding must be handled
  // apart from this table.
  values.fill(not_a_symbol);
  for (std::uint8_t value = 0; value < 64; ++value) values[static_cast<unsigned char>(alphabet[value])] = value;
  return values;
}();

// Encodes whole 3-byte groups only.
void encode_groups(const std::uint8_t* in, std::size_t groups, char* out) {
  for (std::size_t i = 0; i < groups; ++i, in += 3, out += 4) {
    const std::uint32_t value = (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
    const auto& high = symbol_pairs[value >> 12];
    const auto& low = symbol_pairs[value & 0xfff];
    out[0] = high[0];
    out[1] = high[1];
    out[2] = low[0];
    out[3] = low[1];
  }
}

// Length is 1 or 2, and in[1] is read only when it exists. One byte gives two symbols and "==";
// two bytes give three symbols and "=".
void encode_tail(const std::uint8_t* in, std::size_t length, char* out) {
  const std::uint32_t value = (std::uint32_t{in[0]} << 16) | (length > 1 ? std::uint32_t{in[1]} << 8 : 0);
  out[0] = alphabet[value >> 18];
  out[1] = alphabet[(value >> 12) & 63];
  out[2] = length > 1 ? alphabet[(value >> 6) & 63] : '=';
  out[3] = '=';
}

// Below this one thread is quicker than starting more.
constexpr std::size_t parallel_threshold = std::size_t{1} << 20;

std::string invalid_symbol(std::uint8_t symbol, std::size_t offset) {
  return "Invalid symbol " + std::to_string(symbol) + ", offset " + std::to_string(offset) + ".";
}

}  // namespace

std::string base64_encode(std::span<const std::uint8_t> bytes) {
  // For example, 7 bytes give 2 groups and a tail of 1, so the output is 12 characters.
  const std::size_t groups = bytes.size() / 3;
  const std::size_t tail = bytes.size() % 3;
  std::string text;
  // Every character is written, so the full size is kept without zero-filling it first.
  text.resize_and_overwrite((groups + (tail ? 1 : 0)) * 4, [&](char* out, std::size_t size) {
    const std::size_t parts = bytes.size() < parallel_threshold ? 1 : parallel_width();
    run_in_parallel(parts, [&](std::size_t part) {
      // These bounds tile [0, groups) with no gaps and no overlap. For example, 10 groups in 3
      // parts give 0-3, 3-6 and 6-10.
      const std::size_t first = groups * part / parts;
      const std::size_t end = groups * (part + 1) / parts;
      encode_groups(bytes.data() + first * 3, end - first, out + first * 4);
    });
    if (tail) encode_tail(bytes.data() + groups * 3, tail, out + groups * 4);
    return size;
  });
  return text;
}

Result<std::vector<std::uint8_t>> base64_decode(std::string_view text) {
  const auto* in = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::size_t length = text.size();
  const std::size_t remainder = length % 4;

  // A stray byte after whole groups (a newline, most often) is named rather than the length.
  if (remainder == 1 && in[length - 1] != '=' && symbol_values[in[length - 1]] == not_a_symbol) {
    return fail(invalid_symbol(in[length - 1], length - 1));
  }
  // Every group but the last, which alone may hold padding.
  const std::size_t last_group = remainder != 0 ? length - remainder : (length >= 4 ? length - 4 : 0);

  std::vector<std::uint8_t> bytes;
  // The extra 3 bytes make room for the bytes of the last group.
  bytes.reserve(length / 4 * 3 + 3);
  // Any "=" in these groups fails, because the table does not map it.
  for (std::size_t at = 0; at < last_group; at += 4) {
    std::uint32_t value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
      const std::uint8_t symbol = symbol_values[in[i]];
      if (symbol == not_a_symbol) return fail(invalid_symbol(in[i], i));
      value = (value << 6) | symbol;
    }
    bytes.push_back(static_cast<std::uint8_t>(value >> 16));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value));
  }

  std::uint32_t value = 0;
  std::size_t symbols = 0;
  std::size_t padding = 0;
  std::size_t first_padding = 0;
  std::uint8_t last_symbol = 0;
  for (std::size_t i = last_group; i < length; ++i) {
    if (in[i] == '=') {
      // Padding can only follow two or three symbols.
      if (i - last_group < 2) return fail(invalid_symbol(in[i], i));
      if (padding++ == 0) first_padding = i;
      continue;
    }
    // A symbol after padding is reported at the first "=".
    if (padding > 0) return fail(invalid_symbol('=', first_padding));
    const std::uint8_t symbol = symbol_values[in[i]];
    if (symbol == not_a_symbol) return fail(invalid_symbol(in[i], i));
    // The first symbol fills bits 31 to 26, so the decoded bytes sit at bits 31-24, 23-16 and
    // 15-8.
    value |= std::uint32_t{symbol} << (26 - 6 * symbols);
    last_symbol = in[i];
    ++symbols;
  }
  // The count ignores padding. For example, "QUJDQ" gives "Invalid input length: 5".
  if (length > 0 && symbols < 2) return fail("Invalid input length: " + std::to_string(last_group + symbols));
  // Unpadded "QUI" (3 symbols + 0) fails here, and so does "QQ=".
  if ((symbols + padding) % 4 != 0) return fail("Invalid padding");
  // Input that reaches here with no symbols can only have been empty.
  if (symbols == 0) return bytes;

  // Two symbols give 1 byte, three give 2 and four give 3.
  const std::size_t tail_bytes = symbols * 6 / 8;
  // The mask covers the bits below the kept bytes. For example, "QR==" leaves the low bits of R
  // inside mask 0x00ffffff and fails, while "QQ==" passes.
  if ((value & (~0u >> (tail_bytes * 8))) != 0) {
    return fail("Invalid last symbol " + std::to_string(last_symbol) + ", offset " +
                std::to_string(last_group + symbols - 1) + ".");
  }
  for (std::size_t i = 0; i < tail_bytes; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (24 - 8 * i)));
  return bytes;
}

}  // namespace orvo::capture
