#pragma once
// The evaluation hash: full evaluations by main key, side to move's view.
// One spin lock guards the whole table.
#include <cstdint>
#include <memory>
#include <string>

#include "core/board.h"
#include "platform/spin_lock.h"

namespace mq {

struct EvalHashEntry {
  std::uint64_t key;
  std::int16_t score;
  std::uint8_t unused[6];
};
static_assert(sizeof(EvalHashEntry) == 16, "evaluation hash entries are 16 bytes");

class EvalHash {
 public:
  // Entries: the largest power of two not above megabytes × 65536.
  bool allocate(int megabytes, bool silent, std::string& message);
  void release();
  void clear();
  bool enabled() const { return entries_ != 0; }
  std::uint64_t entries() const { return entries_; }
  bool probe(Key key, int& score);
  // Starts loading the entry of `key` into the cache; reads no entry, so it
  // needs no lock.
  void prefetch(Key key) const {
    if (entries_) __builtin_prefetch(&table_[(key & 0xFFFFFFFFu) & (entries_ - 1)]);
  }
  void store(Key key, int score);
  // For dump files (only while no search runs).
  EvalHashEntry* data() { return table_.get(); }

 private:
  std::unique_ptr<EvalHashEntry[]> table_;
  std::uint64_t entries_ = 0;
  platform::SpinLock lock_;
};

extern EvalHash g_eval_hash;

}  // namespace mq
