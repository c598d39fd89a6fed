#pragma once
// Memory for the transposition table: large, aligned, and where the system
// allows it backed by large pages, since every node reads slots at random.
#include <cstddef>

namespace glimmerock {
// Null when the memory is not available. The contents are undefined.
void* allocate_table(size_t bytes);
void release_table(void* table);
}  // namespace glimmerock
