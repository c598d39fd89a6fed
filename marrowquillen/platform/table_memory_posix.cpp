#include "platform/table_memory.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace mq::platform {

void* allocate_table_memory(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  const std::size_t rounded = whole_large_pages(bytes);
  void* memory = std::aligned_alloc(kLargePage, rounded);
  if (!memory) return nullptr;
#if defined(MADV_HUGEPAGE)
  // Before the pages are first touched, so that the caller's initialisation
  // faults them in large.
  madvise(memory, rounded, MADV_HUGEPAGE);
#endif
  return memory;
}

void free_table_memory(void* memory) { std::free(memory); }

}  // namespace mq::platform
