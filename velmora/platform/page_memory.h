#pragma once
// Memory taken from the system page by page: it comes zeroed, a request the
// machine cannot hold fails cleanly instead of aborting, and untouched pages
// cost nothing.
#include <cstddef>

namespace velmora {

// `bytes` zeroed bytes, or nullptr when the system refuses.
void* allocate_zeroed_pages(std::size_t bytes);

// Gives back a block from allocate_zeroed_pages with the size asked for.
void release_pages(void* block, std::size_t bytes);

// The memory the system says it can still hand out without swapping, or the
// largest size_t when it cannot tell.
std::size_t available_memory_bytes();

}  // namespace velmora
