#include "search/table_memory.h"

#include <sys/mman.h>

#include <cstdio>
#include <limits>

namespace velmora {

bool ZeroedMemory::allocate(std::size_t bytes) {
  release();
  if (bytes == 0) return false;
  // Anonymous pages come zeroed; with the kernel's overcommit check a request
  // beyond what the machine holds fails here rather than later.
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return false;
  data_ = block;
  size_ = bytes;
  return true;
}

void ZeroedMemory::release() {
  if (data_ != nullptr) munmap(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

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
