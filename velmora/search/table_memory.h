#pragma once
// Large zero-filled blocks for the transposition table, taken from the system
// page by page so that a request the machine cannot hold fails cleanly
// instead of aborting, and so that untouched pages cost nothing.
#include <cstddef>

#include "platform/page_memory.h"

namespace velmora {

class ZeroedMemory {
 public:
  ZeroedMemory() = default;
  ZeroedMemory(const ZeroedMemory&) = delete;
  ZeroedMemory& operator=(const ZeroedMemory&) = delete;
  ~ZeroedMemory() { release(); }

  // Replaces the block with `bytes` zeroed bytes; false (and no block) when
  // the system refuses.
  bool allocate(std::size_t bytes);
  void release();

  void* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace velmora
