/*
 * Serves embedded page files by a linear search of the asset table and Brotli-decompresses the
 * match, streaming the output through a 64 KiB stack buffer.
 */
#include "context/brotli_asset_provider.h"

#include <brotli/decode.h>

#include <memory>

namespace orvo::context {

namespace {

std::optional<std::vector<unsigned char>> brotli_decompress(std::span<const unsigned char> input) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), BrotliDecoderDestroyInstance);
  std::vector<unsigned char> output;
  const uint8_t* next_in = input.data();
  size_t available_in = input.size();
  unsigned char chunk[1 << 16];
  for (;;) {
    uint8_t* next_out = chunk;
    size_t available_out = sizeof chunk;
    // Each call fills at most one chunk, and the bytes it writes are appended until the decoder
    // reports success.
    auto state = BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    output.insert(output.end(), chunk, next_out);
    if (state == BROTLI_DECODER_RESULT_SUCCESS) return output;
    // Input that ends before the stream is complete counts as a failure; NEEDS_MORE_OUTPUT simply
    // loops for another chunk.
    if (state == BROTLI_DECODER_RESULT_ERROR || state == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT) return std::nullopt;
  }
}

}  // namespace

std::optional<std::vector<unsigned char>> BrotliAssetProvider::get(std::string_view key) const {
  for (const EmbeddedAsset& asset : table_) {
    // The first entry with an equal key wins; a failed decompression returns nullopt, just as a
    // missing key does.
    if (asset.key == key) return brotli_decompress(asset.brotli);
  }
  return std::nullopt;
}

std::vector<std::string> BrotliAssetProvider::list() const {
  std::vector<std::string> keys;
  for (const EmbeddedAsset& asset : table_) keys.emplace_back(asset.key);
  return keys;
}

}  // namespace orvo::context
