// Memory in blocks the system may back with large pages: data that a frame walks end to end then
// takes a few entries of the processor's address translation cache instead of one per small page.
#pragma once

#include <cstddef>

namespace platform {

// The size of a large page, and the alignment of every block.
inline constexpr std::size_t large_page_bytes = std::size_t{2} << 20;

// A block of `bytes` (a multiple of large_page_bytes) aligned to large_page_bytes, asked to be
// backed by large pages where the system has them; nullptr when out of memory.
void* allocate_large_pages(std::size_t bytes);

// Gives back a block from allocate_large_pages.
void free_large_pages(void* block);

}  // namespace platform
