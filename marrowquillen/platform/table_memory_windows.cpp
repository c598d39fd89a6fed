#include "platform/table_memory.h"

#include <malloc.h>

namespace mq::platform {

// Large pages on Windows need a privilege that users do not have by default;
// the memory is ordinary, aligned as the tables expect.
void* allocate_table_memory(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  const std::size_t rounded = whole_large_pages(bytes);
  return _aligned_malloc(rounded, kLargePage);
}

void free_table_memory(void* memory) { _aligned_free(memory); }

}  // namespace mq::platform
