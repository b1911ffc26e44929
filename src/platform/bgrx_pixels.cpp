#include "platform/bgrx_pixels.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace orvo::platform {
namespace {

void convert_run(const std::uint8_t* __restrict from, std::uint8_t* __restrict to, std::size_t pixel_count) {
  for (std::size_t i = 0; i < pixel_count; ++i) {
    std::uint32_t pixel;
    std::memcpy(&pixel, from + i * 4, 4);
    pixel = 0xff000000u | ((pixel & 0xffu) << 16) | (pixel & 0xff00u) | ((pixel >> 16) & 0xffu);
    std::memcpy(to + i * 4, &pixel, 4);
  }
}

}  // namespace

void bgrx_to_rgba(const std::uint8_t* from, std::uint8_t* to, std::size_t pixel_count) {
  // The copy the server just wrote is not in this core's cache: one thread converting 4K
  // takes ~8 ms waiting on memory, several share that wait.
  constexpr std::size_t pixels_per_part = std::size_t{1} << 20;
  const std::size_t parts =
      std::clamp<std::size_t>(pixel_count / pixels_per_part, 1, std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::jthread> helpers;
  std::size_t first = 0;
  for (std::size_t part = 1; part < parts; ++part) {
    const std::size_t end = pixel_count * part / parts;
    try {
      helpers.emplace_back(convert_run, from + first * 4, to + first * 4, end - first);
    } catch (const std::system_error&) {
      break;
    }
    first = end;
  }
  convert_run(from + first * 4, to + first * 4, pixel_count - first);
}

}  // namespace orvo::platform
