#include "platform/memory.h"

#include <malloc.h>

#include <cstdlib>
#include <string>

namespace orvo::platform {

namespace {
// Above the allocator's small-object sizes, below a 4K capture's smallest buffer.
constexpr int large_block_bytes = 512 * 1024;
}  // namespace

void return_large_blocks_to_system() {
  // A fixed threshold also ends glibc's habit of raising it to the size of each large block
  // freed, which is what sends later blocks of that size into the heaps.
  mallopt(M_MMAP_THRESHOLD, large_block_bytes);
  // The engine's processes read it from their environment as they start.
  const std::string tunable = "glibc.malloc.mmap_threshold=" + std::to_string(large_block_bytes);
  const char* present = std::getenv("GLIBC_TUNABLES");
  const std::string tunables = present && *present ? std::string(present) + ":" + tunable : tunable;
  setenv("GLIBC_TUNABLES", tunables.c_str(), 1);
}

}  // namespace orvo::platform
