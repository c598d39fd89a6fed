#include "platform/page_memory.h"

#include <windows.h>

#include <limits>

namespace velmora {

void* allocate_zeroed_pages(std::size_t bytes) {
  // Committed pages count against the system's commit limit at once, so a
  // request beyond it fails here; they are zeroed on first touch.
  return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void release_pages(void* block, std::size_t) { VirtualFree(block, 0, MEM_RELEASE); }

std::size_t available_memory_bytes() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return std::numeric_limits<std::size_t>::max();
  return static_cast<std::size_t>(memory_budget(status.ullAvailPhys, status.ullAvailVirtual));
}

}  // namespace velmora
