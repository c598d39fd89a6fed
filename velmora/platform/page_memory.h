#pragma once
// Memory taken from the system page by page: it comes zeroed, a request the
// machine cannot hold fails cleanly instead of aborting, and untouched pages
// cost nothing.
#include <cstddef>
#include <cstdint>
#include <limits>

namespace velmora {

// `bytes` zeroed bytes, or nullptr when the system refuses.
void* allocate_zeroed_pages(std::size_t bytes);

// Gives back a block from allocate_zeroed_pages with the size asked for.
void release_pages(void* block, std::size_t bytes);

// The memory the system says it can still hand out without swapping, or the
// largest size_t when it cannot tell.
std::size_t available_memory_bytes();

// What a table may take of `free_physical` bytes of memory and
// `free_address_space` bytes of the process's address space: the smaller,
// capped at `largest` (a 32-bit process's size_t cannot hold 4 GiB and more).
constexpr std::uint64_t memory_budget(std::uint64_t free_physical, std::uint64_t free_address_space,
                                      std::uint64_t largest = std::numeric_limits<std::size_t>::max()) {
  const std::uint64_t smaller = free_physical < free_address_space ? free_physical : free_address_space;
  return smaller < largest ? smaller : largest;
}

}  // namespace velmora
