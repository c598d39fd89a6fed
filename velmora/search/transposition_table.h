#pragma once
// The transposition table shared by every search thread: buckets of four
// 16-byte entries addressed by the low half of the position key.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace velmora {

struct TTEntry {
  uint32_t key_low = 0;
  uint32_t key_high = 0;
  uint32_t move = 0;
  uint32_t info = 0;
};
static_assert(sizeof(TTEntry) == 16);

class TranspositionTable {
 public:
  // Entries for a size in MB: one per 16 bytes, plus three spare entries so a
  // bucket starting at the last index stays inside the array.
  static std::size_t entries_for(int megabytes) { return static_cast<std::size_t>(megabytes) * 65536 + 3; }

  // Clears, releases and allocates `megabytes` (at least 1) of zeroed entries.
  void set_size(int megabytes);
  void clear();

  int size_mb() const { return size_mb_; }
  std::size_t entry_count() const { return entry_count_; }
  int age() const { return age_; }

 private:
  std::unique_ptr<TTEntry[]> entries_;
  std::size_t entry_count_ = 0;
  std::size_t fill_count_ = 0;
  int age_ = 0;
  int size_mb_ = 0;
  std::mutex store_lock_;
};

}  // namespace velmora
