#pragma once
// Positions whose score the engine has learned (or had analysed for the book),
// kept as exact table entries by position key and put back into the
// transposition table before every search.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "book/book_messages.h"
#include "position/position.h"
#include "search/transposition_table.h"

namespace velmora {

class LearnedStore {
 public:
  // Adds or replaces the entry of its key; true when the key was there already.
  bool Add(const TTEntry& entry);
  std::optional<TTEntry> Find(uint64_t key) const;
  void Clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  template <typename Visit>
  void ForEach(Visit visit) const {
    for (const auto& [key, entry] : entries_) visit(entry);
  }

  // Stores every entry as an exact table entry; returns how many.
  int StoreInto(TranspositionTable& table, bool locked) const;

 private:
  std::unordered_map<uint64_t, TTEntry> entries_;
};

// The entry of an analysed position: exact, no move, depth "acd" and score
// "ce". Nothing unless "acd" is at least 2 and "ce" holds a score.
std::optional<TTEntry> learned_entry(const EpdRecord& record);

// Fills the store from an EPD file (clearing it first) and reports the count.
// Lines that are not positions are skipped and counted in a message; an
// incomplete last line is not read. False when the file cannot be read.
bool load_epd_store(const std::string& file, LearnedStore& store, const MessageOut& out);

// Start-up: loads the learning file into the store when the file exists; a
// missing file is no news.
void load_learning_at_startup(LearnedStore& store, const MessageOut& out, const std::string& file = kLearnFileName);

// The two stores as the engine holds them.
struct LearningStores {
  LearnedStore learned;        // "z_learn.epd" and what is learned while playing
  LearnedStore book_evaluated;  // the book evaluation file
};

// Before a search: the book-evaluated positions always, the learned ones when
// learning is enabled and the search has a game; one message for each store
// that is not empty.
void feed_learned_positions(const LearningStores& stores, bool learningEnabled, bool hasGame,
                            TranspositionTable& table, bool locked, const MessageOut& out);

}  // namespace velmora
