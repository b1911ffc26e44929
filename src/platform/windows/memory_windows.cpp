#include "platform/memory.h"

namespace orvo::platform {

// The Windows heap already hands blocks this large straight to the system and takes them
// back when they are freed; there is nothing to set.
void return_large_blocks_to_system() {}

}  // namespace orvo::platform
