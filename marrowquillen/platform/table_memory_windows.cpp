#include "platform/table_memory.h"

#include <malloc.h>

namespace mq::platform {

namespace {
constexpr std::size_t kLargePage = std::size_t(2) << 20;
}

// Large pages on Windows need a privilege that users do not have by default;
// the memory is ordinary, aligned as the tables expect.
void* allocate_table_memory(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
  return _aligned_malloc(rounded, kLargePage);
}

void free_table_memory(void* memory) { _aligned_free(memory); }

}  // namespace mq::platform
