/*
 * Keeps learned positions as exact table entries keyed by position key, fills them from EPD files
 * and copies them into the transposition table. load_epd_store reads the file through
 * read_epd_lines and turns each parsed line into an entry with learned_entry. It then adds the
 * entry, so a later line for the same key replaces an earlier one. feed_learned_positions then
 * stores every entry before a search.
 */
#include "book/learned_store.h"

#include <cstdio>
#include <cstdlib>

#include "book/epd_lines.h"
#include "platform/file_system.h"
#include "position/score.h"

namespace velmora {
namespace {

constexpr int kMinimumLearnedDepth = 2;
// Depth is capped so that depth plus kTTDepthOffset still fits in 255.
constexpr int kMaximumTableDepth = 255 - kTTDepthOffset;

TTEntry entry_of(uint64_t key, int score, int depth) {
  TTEntry entry;
  // The 64-bit key is split into its low and high 32-bit halves.
  entry.key_low = static_cast<uint32_t>(key);
  entry.key_high = static_cast<uint32_t>(key >> 32);
  entry.info = pack_tt_info(kExactBound, false, 0, depth, score);
  return entry;
}

void report_load(const std::string& file, int added, int duplicated, const MessageOut& out) {
  char text[512];
  std::snprintf(text, sizeof text, ">%d positions loaded from '%s' (%d duplicated)\n", added, file.c_str(), duplicated);
  emit(out, text);
}

}  // namespace

bool LearnedStore::Add(const TTEntry& entry) {
  // The second member of insert_or_assign's result is true for a new key, so Add returns true only
  // for a replaced one.
  return !entries_.insert_or_assign(entry.key(), entry).second;
}

std::optional<TTEntry> LearnedStore::Find(uint64_t key) const {
  const auto found = entries_.find(key);
  if (found == entries_.end()) return std::nullopt;
  return found->second;
}

int LearnedStore::StoreInto(TranspositionTable& table, bool locked) const {
  for (const auto& [key, entry] : entries_) {
    table.store(key, entry.score(), entry.bound(), entry.move, entry.depth(), entry.mate_threat(), locked);
  }
  return static_cast<int>(entries_.size());
}

std::optional<TTEntry> learned_entry(const EpdRecord& record) {
  if (record.acd < kMinimumLearnedDepth || record.ce == kNoScore) return std::nullopt;
  // A value beyond any score is damage, not something to steer the search with.
  if (std::abs(record.ce) > kMateScore) return std::nullopt;
  // Deeper analysis is stored at the largest depth the table can hold instead of being dropped.
  const int depth = record.acd > kMaximumTableDepth ? kMaximumTableDepth : record.acd;
  return entry_of(record.position.key, record.ce, depth);
}

bool load_epd_store(const std::string& file, LearnedStore& store, const MessageOut& out) {
  const std::optional<EpdLines> text = read_epd_lines(file);
  if (!text) {
    emit(out, ">The File '" + file + "' can't be opened\n");
    return false;
  }
  store.Clear();
  int added = 0;
  int duplicated = 0;
  int unreadable = 0;
  for (const std::string& line : text->lines) {
    EpdRecord record;
    if (!parse_epd(record, line, false)) {
      // Blank lines are skipped silently; only non-blank lines that fail to parse count as
      // unreadable.
      unreadable += !is_blank(line);
      continue;
    }
    if (const auto entry = learned_entry(record)) {
      // duplicated counts keys seen again, while added counts every accepted line, so added can
      // exceed the number of entries.
      duplicated += store.Add(*entry);
      ++added;
    }
  }
  report_epd_defects(file, *text, unreadable, out);
  report_load(file, added, duplicated, out);
  return true;
}

void load_learning_at_startup(LearnedStore& store, const MessageOut& out, const std::string& file) {
  // A file that exists but cannot be read still gets load_epd_store's message.
  if (file_exists(file)) load_epd_store(file, store, out);
}

void feed_learned_positions(const LearningStores& stores, bool learningEnabled, bool hasGame,
                            TranspositionTable& table, bool locked, const MessageOut& out) {
  if (!stores.book_evaluated.empty()) {
    const int count = stores.book_evaluated.StoreInto(table, locked);
    emit(out, std::string(">") + std::to_string(count) + " OB evaluated positions added in the HashTables\n");
  }
  if (learningEnabled && hasGame && !stores.learned.empty()) {
    const int count = stores.learned.StoreInto(table, locked);
    emit(out, std::string(">") + std::to_string(count) + " learned positions added in the HashTables\n");
  }
}

}  // namespace velmora
