#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <span>
#include <utility>

namespace orvo::capture {

// Deflate output, grown without zero-filling: fresh pages cost more here than the work
// itself, and deflate writes every byte that is kept.
class DeflatedBytes {
 public:
  DeflatedBytes() = default;
  DeflatedBytes(DeflatedBytes&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(other.size_), capacity_(other.capacity_) {}
  DeflatedBytes& operator=(DeflatedBytes&&) = delete;
  ~DeflatedBytes() { std::free(data_); }

  std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }
  void set_size(std::size_t size) { size_ = size; }
  std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

  void grow(std::size_t at_least) {
    const std::size_t capacity = std::max(at_least, capacity_ * 2);
    auto* grown = static_cast<std::uint8_t*>(std::realloc(data_, capacity));
    if (!grown) throw std::bad_alloc();
    data_ = grown;
    capacity_ = capacity;
  }

 private:
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace orvo::capture
