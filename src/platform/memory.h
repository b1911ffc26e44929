#pragma once

namespace orvo::platform {

// A capture's buffers are megabytes each (the PNG, its base64 text, the page's decoded
// strips) and come and go with every capture, on many threads. Left to the allocator's
// defaults, freed ones of that size stay in its heaps and the process holds hundreds of
// MiB it no longer uses; this makes every allocation that large go back to the system when
// freed, in this process and in the web engine's processes it starts later.
// Call first thing in main, before any thread or web engine process is started.
void return_large_blocks_to_system();

}  // namespace orvo::platform
