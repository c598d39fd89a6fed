#pragma once
// The evaluation hash: full evaluations by main key, side to move's view.
// All search threads read and write it without a lock: an entry keeps its
// key XORed with its data word, so an entry torn by two threads' stores
// fails the key compare instead of handing out another position's score.
#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "core/board.h"
#include "platform/table_memory.h"

namespace mq {

// In dump files an entry is the key followed by the score (2 bytes) and six
// zero bytes; in memory the first word is key ^ data.
struct EvalHashEntry {
  std::atomic<std::uint64_t> check{0};  // key ^ data
  std::atomic<std::uint64_t> data{0};   // the score in the low 16 bits
};
static_assert(sizeof(EvalHashEntry) == 16, "evaluation hash entries are 16 bytes");

// Its own cache line: the search threads read the pointer and size at every
// probe, and a neighbour's writes would take the line from them.
class alignas(64) EvalHash {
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
  [[gnu::always_inline]] void prefetch(Key key) const {
    if (entries_) __builtin_prefetch(&table_[(key & 0xFFFFFFFFu) & (entries_ - 1)]);
  }
  void store(Key key, int score);
  // Dump files hold the keys themselves (only while no search runs).
  void write_entries(std::ostream& out);
  void read_entries(std::istream& in);
  EvalHashEntry* data() { return table_.get(); }

 private:
  // Turns the check words into keys and back (XOR is its own inverse).
  void flip_check_words();

  std::unique_ptr<EvalHashEntry[], platform::TableMemoryDeleter> table_;
  std::uint64_t entries_ = 0;
};

extern EvalHash g_eval_hash;

}  // namespace mq
