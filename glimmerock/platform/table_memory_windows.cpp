#include "platform/table_memory.h"

#include <windows.h>

namespace glimmerock {

// Whole pages straight from the system; large pages need a privilege an
// ordinary user lacks, so the table takes normal ones.
void* allocate_table(size_t bytes) { return VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE); }

void release_table(void* table) {
  if (table) VirtualFree(table, 0, MEM_RELEASE);
}

}  // namespace glimmerock
