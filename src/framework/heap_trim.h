#pragma once

namespace orvo::framework {

// Hands the C heap's free pages back to the system. A large body served to a page is freed
// in pieces across several threads' heaps, whose free pages malloc keeps for itself: tens
// of megabytes after a few 4K captures.
void return_free_heap_pages();

}  // namespace orvo::framework
