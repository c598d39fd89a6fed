#include "platform/page_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <limits>

namespace velmora {

namespace {

void* map_pages(std::size_t bytes) {
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
}

#if !defined(__EMSCRIPTEN__)
// The size of the kernel's transparent huge pages on x86-64.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// A block that starts on a huge-page boundary and asks for huge pages: the
// table is read at random, and with small pages nearly every probe also
// misses the address translation cache. The slack around it goes back.
void* map_huge_page_aligned(std::size_t bytes) {
  if (bytes > SIZE_MAX - kHugePage) return nullptr;
  const std::size_t mapped = bytes + kHugePage;
  void* block = map_pages(mapped);
  if (block == nullptr) return nullptr;
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
  if (aligned > start) munmap(block, aligned - start);
  // The tail starts at the page after the table (munmap takes whole pages
  // only), which is also where release_pages' unmapping of `bytes` ends.
  const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t end = (aligned + bytes + page - 1) & ~(page - 1);
  const std::size_t tail = start + mapped - end;
  if (tail > 0) munmap(reinterpret_cast<void*>(end), tail);
  void* table = reinterpret_cast<void*>(aligned);
  madvise(table, bytes, MADV_HUGEPAGE);  // a kernel without them keeps small pages
  return table;
}
#endif

}  // namespace

void* allocate_zeroed_pages(std::size_t bytes) {
  // With the kernel's overcommit check a request beyond what the machine
  // holds fails here rather than later.
#if defined(__EMSCRIPTEN__)
  // The browser's memory has no huge pages, and its mmap cannot give back
  // part of a block.
  return map_pages(bytes);
#else
  return map_huge_page_aligned(bytes);
#endif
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
