#include "platform/qt/memory_reuse.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform::qt {

void KeepFreedMemoryForReuse() {
#if defined(__GLIBC__)
    // Blocks below 32 MiB, the most the allocator takes from its heap, come
    // from the heap; its top is handed back only beyond 256 MiB free.
    constexpr int kLargestHeapBlock = 32 << 20;
    constexpr int kKeptFreeMemory = 256 << 20;
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);
#endif
}

}  // namespace platform::qt
