#include "platform/table_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>

namespace glimmerock {

void* allocate_table(size_t bytes) {
  // Aligned to and advised for huge pages: small pages would make most of
  // the table's reads miss the TLB. bytes is a multiple of the alignment.
  size_t alignment = std::min<size_t>(bytes, 2 << 20);
  void* table = std::aligned_alloc(alignment, bytes);
  if (table) madvise(table, bytes, MADV_HUGEPAGE);
  return table;
}

void release_table(void* table) { std::free(table); }

}  // namespace glimmerock
