/*
 * Hands free C heap pages back to the system through malloc_trim on glibc builds; on any other C
 * library the call does nothing.
 */
#include "framework/heap_trim.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orvo::framework {

void return_free_heap_pages() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace orvo::framework
