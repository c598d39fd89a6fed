#include "platform/table_memory.h"

#include <cstdint>

#include <sys/mman.h>

namespace mq::platform {

// Anonymous pages arrive zeroed, each when it is first touched. One large page
// more than needed is mapped, and the ends around the aligned block are given
// back.
void* allocate_table_memory(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  const std::size_t rounded = whole_large_pages(bytes);
  void* mapped = mmap(nullptr, rounded + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (first + kLargePage - 1) & ~std::uintptr_t(kLargePage - 1);
  if (aligned > first) munmap(mapped, aligned - first);
  const std::uintptr_t end = aligned + rounded, mapped_end = first + rounded + kLargePage;
  if (mapped_end > end) munmap(reinterpret_cast<void*>(end), mapped_end - end);
  void* memory = reinterpret_cast<void*>(aligned);
#if defined(MADV_HUGEPAGE)
  // Before the pages are first touched, so that they fault in large.
  madvise(memory, rounded, MADV_HUGEPAGE);
#endif
#if defined(MADV_POPULATE_WRITE)
  // The pages are faulted in (and zeroed by the system) now rather than
  // inside the search's time; an older kernel refuses, and they fault in as
  // the search touches them.
  madvise(memory, rounded, MADV_POPULATE_WRITE);
#endif
  return memory;
}

void free_table_memory(void* memory, std::size_t bytes) {
  if (memory) munmap(memory, whole_large_pages(bytes));
}

}  // namespace mq::platform
