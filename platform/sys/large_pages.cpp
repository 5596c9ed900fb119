#include "platform/sys/large_pages.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {

void* allocate_large_pages(std::size_t bytes)
{
    void* const block = std::aligned_alloc(large_page_bytes, bytes);
#if defined(MADV_HUGEPAGE)
    // Transparent huge pages may be on only for the ranges that ask; where the advice is refused
    // the block stays in small pages, which only costs speed.
    if (block != nullptr)
        madvise(block, bytes, MADV_HUGEPAGE);
#endif
    return block;
}

void free_large_pages(void* block)
{
    std::free(block);
}

}  // namespace platform
