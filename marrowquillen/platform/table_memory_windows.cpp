#include "platform/table_memory.h"

#include <cstring>

#include <malloc.h>

namespace mq::platform {

// Large pages on Windows need a privilege that users do not have by default;
// the memory is ordinary, aligned as the tables expect, and zeroed here.
void* allocate_table_memory(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  const std::size_t rounded = whole_large_pages(bytes);
  void* memory = _aligned_malloc(rounded, kLargePage);
  if (memory) std::memset(memory, 0, rounded);
  return memory;
}

void free_table_memory(void* memory, std::size_t) { _aligned_free(memory); }

}  // namespace mq::platform
