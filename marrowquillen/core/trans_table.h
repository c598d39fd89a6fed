#pragma once
// The transposition table: 64-byte buckets of four slots (four keys, then
// four data words), shared by the search threads without locks. A torn slot
// is caught by the key compare or the stored-move test. Each word is a
// relaxed atomic so that concurrent reads and writes are defined.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/board.h"
#include "platform/table_memory.h"

namespace mq {

enum Bound : int { kNoBound = 0, kExact = 1, kUpper = 2, kLower = 3 };

struct alignas(64) TtBucket {
  std::atomic<std::uint64_t> key[4];
  std::atomic<std::uint64_t> data[4];
};
static_assert(sizeof(TtBucket) == 64, "a bucket is one 64-byte line");

// Data word: draft 0-7, age 8-10, bound 11-12, score + 32000 13-28,
// move 29-51, mate threat 52, single reply 53.
struct TtData {
  int draft = 0, age = 0, bound = 0, score = 0;
  BitMove move = kNoMove;
  bool mate_threat = false, single_reply = false;
};
std::uint64_t pack(const TtData& d);
TtData unpack(std::uint64_t word);

struct TtProbe {
  bool hit = false;          // a slot with the key and a usable move was found
  bool cutoff = false;       // its score decides the node
  int score = 0;
  int draft = 0;
  BitMove move = kNoMove;    // to try first
  bool mate_threat = false, single_reply = false;  // handed over when the draft suffices
  bool null_fails = false;   // a null move would fail here
};

class TranspositionTable {
 public:
  // Sizes for `megabytes`; prints the allocation messages unless `silent`.
  // Returns false (table disabled) when the memory is not there.
  bool allocate(int megabytes, bool silent, std::string& message);
  void release();
  void clear();
  bool enabled() const { return buckets_ != 0; }
  std::uint64_t buckets() const { return buckets_; }
  std::uint64_t used() const { return used_.load(std::memory_order_relaxed); }
  // The newly-used count is per search.
  void reset_used() { used_.store(0, std::memory_order_relaxed); }

  TtProbe probe(const Board& b, int depth, int ply, int alpha, int beta) const;
  // Starts loading the bucket of `key` into the cache (the search calls it
  // right after a move, well before it probes).
  [[gnu::always_inline]] void prefetch(Key key) const {
    if (buckets_) __builtin_prefetch(&table_[(key & 0xFFFFFFFFu) & (buckets_ - 1)]);
  }
  void store(Key key, int draft, int score, int alpha, int beta, BitMove move, bool mate_threat, bool single_reply,
             int ply, int positions_played);

  // For dump files and tests.
  TtBucket* data() { return table_.get(); }

 private:
  std::unique_ptr<TtBucket[], platform::TableMemoryDeleter> table_;
  std::uint64_t buckets_ = 0;
  // On a line of its own: the threads that fill new slots write it, while
  // every probe of every thread reads the two fields above.
  alignas(64) std::atomic<std::uint64_t> used_{0};
};

extern TranspositionTable g_trans_table;

// Whether the board allows `m` (as the generators would make it), the own
// king's safety aside.
bool move_fits(const Board& b, BitMove m);

}  // namespace mq
