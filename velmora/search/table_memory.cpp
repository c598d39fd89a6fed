/*
 * Owns one zeroed page block. allocate frees the old block first, so a refused or zero-size
 * request leaves no block.
 */
#include "search/table_memory.h"

namespace velmora {

bool ZeroedMemory::allocate(std::size_t bytes) {
  release();
  if (bytes == 0) return false;
  void* block = allocate_zeroed_pages(bytes);
  if (block == nullptr) return false;
  data_ = block;
  size_ = bytes;
  return true;
}

void ZeroedMemory::release() {
  if (data_ != nullptr) release_pages(data_, size_);
  data_ = nullptr;
  size_ = 0;
}

}  // namespace velmora
