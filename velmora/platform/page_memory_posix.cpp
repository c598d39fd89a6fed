#include "platform/page_memory.h"

#include <sys/mman.h>

#include <cstdio>
#include <limits>

namespace velmora {

void* allocate_zeroed_pages(std::size_t bytes) {
  // With the kernel's overcommit check a request beyond what the machine
  // holds fails here rather than later.
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
}

void release_pages(void* block, std::size_t bytes) { munmap(block, bytes); }

std::size_t available_memory_bytes() {
  std::FILE* meminfo = std::fopen("/proc/meminfo", "r");
  if (meminfo == nullptr) return std::numeric_limits<std::size_t>::max();
  std::size_t available = std::numeric_limits<std::size_t>::max();
  char line[256];
  while (std::fgets(line, sizeof line, meminfo) != nullptr) {
    unsigned long long kilobytes = 0;
    if (std::sscanf(line, "MemAvailable: %llu kB", &kilobytes) == 1) {
      available = static_cast<std::size_t>(kilobytes) * 1024;
      break;
    }
  }
  std::fclose(meminfo);
  return available;
}

}  // namespace velmora
