// The transposition table: sizes, probe and store rules, ages and the
// memory fallback.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "position/diagnostics.h"
#include "search/transposition_table.h"

namespace velmora {
namespace {

// Keys that share one bucket of a 1 MB table (index = low 16 bits of the key).
// Buckets starting less than four entries apart overlap, so tests use lows far apart.
uint64_t key_in_bucket(uint32_t low, uint32_t high) { return static_cast<uint64_t>(high) << 32 | low; }

// A 1 MB table of 65539 entries, set up fresh for each test.
class OneMegabyteTable : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(table.set_size(1)); }
  TranspositionTable table;
};

TEST(TranspositionTableSize, EntriesPerMegabyte) {
  const struct {
    int size_ht;
    int megabytes;
    std::size_t entries;
  } cases[] = {{-5, 1, 65539}, {0, 1, 65539}, {1, 1, 65539}, {2, 2, 131075}, {3, 3, 196611}, {64, 64, 4194307}};
  for (const auto& c : cases) {
    TranspositionTable table;
    EXPECT_TRUE(table.set_size(c.size_ht));
    EXPECT_EQ(table.size_mb(), c.megabytes) << c.size_ht;
    EXPECT_EQ(table.entry_count(), c.entries) << c.size_ht;
    // An empty message means the requested size fitted.
    EXPECT_EQ(table_size_fallback_message(table), "");
  }
}

TEST(TranspositionTableSize, TooLittleMemoryGivesTheLargestSizeThatFits) {
  TranspositionTable table;
  // 10 MB hold 9 MB of entries and their three spares, not 10.
  EXPECT_FALSE(table.set_size(64, std::size_t{10} << 20));
  EXPECT_EQ(table.size_mb(), 9);
  EXPECT_EQ(table.requested_mb(), 64);
  EXPECT_EQ(table.entry_count(), TranspositionTable::entries_for(9));
  EXPECT_EQ(table_size_fallback_message(table), ">Not enough memory for 64 MB of HashTables, using 9 MB\n");
  table.store(42, 10, kExactBound, 0, 3, false, false);
  // The reduced table still stores and finds.
  EXPECT_TRUE(table.find(42).has_value());
}

TEST(TranspositionTableSize, NoMemoryAtAllLeavesAnInertTable) {
  TranspositionTable table;
  // 1000 bytes fit no size, so the table gets 0 entries. Each call below must then do nothing.
  EXPECT_FALSE(table.set_size(1, 1000));
  EXPECT_EQ(table.entry_count(), 0u);
  table.store(42, 10, kExactBound, 0, 3, false, false);
  EXPECT_FALSE(table.find(42).has_value());
  EXPECT_FALSE(table.probe(42).hit);
  EXPECT_EQ(table.fill_permille(), 0);
  table.age_for_new_search();
  table.clear();
}

TEST(TranspositionTableSize, ResizingEmptiesTheTable) {
  TranspositionTable table;
  ASSERT_TRUE(table.set_size(1));
  table.store(42, 10, kExactBound, 0, 3, false, false);
  // Resizing drops every stored entry and resets the fill count.
  ASSERT_TRUE(table.set_size(2));
  EXPECT_FALSE(table.find(42).has_value());
  EXPECT_EQ(table.fill_count(), 0u);
}

TEST_F(OneMegabyteTable, StoreThenProbeGivesEveryField) {
  const uint64_t key = 0x123456789ABCDEF0ULL;
  const Move move = make_move(12, 28, kPawnMove);
  // The sixth argument true shows up as the probe's mate_threat.
  table.store(key, -57, kLowerBound, move, 9, true, false);
  const TTProbe hit = table.probe(key);
  EXPECT_TRUE(hit.hit);
  EXPECT_EQ(hit.move, move);
  EXPECT_TRUE(hit.mate_threat);
  EXPECT_EQ(hit.bound, kLowerBound);
  EXPECT_EQ(hit.depth, 9);
  EXPECT_EQ(hit.score, -57);
  const TTEntry entry = *table.find(key);
  // The 64-bit key is kept as its low and high 32-bit halves.
  EXPECT_EQ(entry.key_low, 0x9ABCDEF0u);
  EXPECT_EQ(entry.key_high, 0x12345678u);
  // Flipping bit 40 changes only the high half, so the bucket is the same but the key does not
  // match.
  EXPECT_FALSE(table.probe(key ^ (uint64_t{1} << 40)).hit) << "same bucket, other high half";
}

// Mate scores are relative to the node that returns them already: the table
// keeps them exactly as stored, whatever the ply of the storing node.
TEST_F(OneMegabyteTable, MateScoresAreStoredAndProbedUnchanged) {
  // Consecutive lows 100..107 give each score its own entry. Values beyond ±32000 also come back
  // unchanged.
  const int scores[] = {31999, 31997, -32000, -31998, 31000, -31000, 32500, -32500};
  uint32_t low = 100;
  for (const int score : scores) {
    table.store(low, score, kExactBound, 0, 4, false, false);
    EXPECT_EQ(table.probe(low).score, score);
    ++low;
  }
  table.store(low, 100, kExactBound, 0, 100, false, false);
  EXPECT_EQ(table.probe(low).depth, 100) << "tablebase depth";
}

TEST_F(OneMegabyteTable, NoScoreIsNeverStoredAndUpperBoundsKeepNoMove) {
  // A kNoScore store is dropped, so nothing is found.
  table.store(7, kNoScore, kExactBound, make_move(1, 2, kKnightMove), 5, false, false);
  EXPECT_FALSE(table.probe(7).hit);
  table.store(7, 20, kUpperBound, make_move(1, 2, kKnightMove), 5, false, false);
  EXPECT_TRUE(table.probe(7).hit);
  // An upper-bound store keeps its score but not its move.
  EXPECT_EQ(table.probe(7).move, kEmptyMove);
}

TEST_F(OneMegabyteTable, MatchingKeyRules) {
  const uint64_t key = key_in_bucket(5, 1);
  const Move first = make_move(1, 18, kKnightMove);
  const Move second = make_move(6, 21, kKnightMove);

  table.store(key, 10, kExactBound, first, 6, false, false);
  // A deeper store replaces score, depth and bound but keeps the stored move when it brings none.
  table.store(key, 20, kLowerBound, kEmptyMove, 8, false, false);  // deeper, no move
  TTProbe hit = table.probe(key);
  EXPECT_EQ(hit.score, 20);
  EXPECT_EQ(hit.depth, 8);
  EXPECT_EQ(hit.bound, kLowerBound);
  EXPECT_EQ(hit.move, first) << "a deeper store without a move keeps the move";

  // A shallower store for the same key leaves score, depth and move alone but adds the mate
  // threat.
  table.store(key, 30, kExactBound, second, 2, true, false);  // shallower
  hit = table.probe(key);
  EXPECT_EQ(hit.score, 20);
  EXPECT_EQ(hit.depth, 8);
  EXPECT_EQ(hit.move, first) << "a shallower store does not replace a move";
  EXPECT_TRUE(hit.mate_threat) << "but sets the mate threat";

  // An equal depth replaces score and move.
  table.store(key, 40, kExactBound, second, 8, false, false);
  hit = table.probe(key);
  EXPECT_EQ(hit.score, 40);
  EXPECT_EQ(hit.move, second);
  EXPECT_TRUE(hit.mate_threat) << "a match never clears the mate threat";
  EXPECT_EQ(table.fill_count(), 1u);

  const uint64_t other = key_in_bucket(5, 2);
  // Same bucket, other high half: a second entry.
  table.store(other, 1, kUpperBound, kEmptyMove, 9, false, false);
  // Shallower, so the score 1 stays, but its move fills the empty one.
  table.store(other, 2, kLowerBound, second, 3, false, false);
  EXPECT_EQ(table.probe(other).move, second) << "a shallower store fills an empty move";
  EXPECT_EQ(table.probe(other).score, 1);
}

TEST_F(OneMegabyteTable, ReplacementPrefersEmptyThenOldThenShallow) {
  // Stores four keys with the same low and highs 1..4, filling one four-entry bucket.
  const auto fill_bucket = [this](uint32_t low, const int (&depths)[4]) {
    for (uint32_t i = 0; i < 4; ++i) table.store(key_in_bucket(low, i + 1), 0, kExactBound, 0, depths[i], false, false);
  };
  // Four current entries: the shallowest goes.
  fill_bucket(1000, {5, 3, 7, 4});
  EXPECT_EQ(table.fill_count(), 4u);
  // Depths {5, 3, 7, 4}: the depth-3 entry (high 2) is replaced.
  table.store(key_in_bucket(1000, 9), 0, kExactBound, 0, 6, false, false);
  EXPECT_FALSE(table.find(key_in_bucket(1000, 2)).has_value());
  EXPECT_TRUE(table.find(key_in_bucket(1000, 9)).has_value());
  EXPECT_EQ(table.fill_count(), 4u) << "no empty entry was used";

  // Equal worth: the first of them goes.
  fill_bucket(2000, {5, 5, 5, 5});
  // All depths equal, so high 1, the first, is replaced, even though the newcomer is shallower.
  table.store(key_in_bucket(2000, 9), 0, kExactBound, 0, 1, false, false);
  EXPECT_FALSE(table.find(key_in_bucket(2000, 1)).has_value());
  EXPECT_TRUE(table.find(key_in_bucket(2000, 2)).has_value());

  // Once a new search starts, a deep old entry goes before a shallow current one.
  fill_bucket(3000, {9, 1, 9, 9});
  table.age_for_new_search();
  // All four are old now. The depth-1 entry goes first.
  table.store(key_in_bucket(3000, 5), 0, kExactBound, 0, 3, false, false);  // takes the old depth 1
  EXPECT_FALSE(table.find(key_in_bucket(3000, 2)).has_value());
  table.store(key_in_bucket(3000, 6), 0, kExactBound, 0, 2, false, false);
  // The next store evicts old depth 9 (high 1, first of the equal old ones) rather than the
  // current depth-3 entry.
  EXPECT_FALSE(table.find(key_in_bucket(3000, 1)).has_value()) << "old depth 9 before current depth 3";
  EXPECT_TRUE(table.find(key_in_bucket(3000, 5)).has_value());
}

TEST_F(OneMegabyteTable, ProbeRefreshesTheAge) {
  const uint64_t key = key_in_bucket(300, 1);
  table.store(key, 0, kExactBound, 0, 9, false, false);
  table.age_for_new_search();
  // Aging leaves the stored entry at age 0 while the table moves to 1. A probe hit sets the entry
  // to the current age.
  EXPECT_EQ(table.find(key)->age(), 0);
  EXPECT_TRUE(table.probe(key).hit);
  EXPECT_EQ(table.find(key)->age(), 1);
  // Refreshed, it now counts as current: the other, old, entries go first.
  for (uint32_t high = 2; high <= 4; ++high) table.store(key_in_bucket(300, high), 0, kExactBound, 0, 1, false, false);
  table.store(key_in_bucket(300, 5), 0, kExactBound, 0, 1, false, false);
  // The refreshed depth-9 entry survives the fifth store in its bucket.
  EXPECT_TRUE(table.find(key).has_value());
}

TEST_F(OneMegabyteTable, AgingWrapsAfterThirtySearches) {
  std::string printed;
  // A static pointer lets a captureless lambda reach the string, since the sink is given a lambda
  // without captures.
  static std::string* sink = nullptr;
  sink = &printed;
  set_message_sink([](const std::string& text) { *sink += text; });
  table.store(99, 0, kExactBound, 0, 3, false, false);
  for (int search = 1; search <= 30; ++search) table.age_for_new_search();
  // Thirty new searches raise the age to 30 without any message.
  EXPECT_EQ(table.age(), 30);
  table.store(99, 0, kExactBound, 0, 3, false, false);
  EXPECT_EQ(table.find(99)->age(), 30);
  EXPECT_EQ(printed, "");
  table.age_for_new_search();
  // The sink is reset before the checks, so later messages don't write through the pointer.
  set_message_sink(nullptr);
  // The thirty-first new search prints these lines, restarts the age at 1 and sets stored entries
  // back to age 0.
  EXPECT_EQ(printed, ">Setting the HashTables as Old\n>Done: current age is:1\n");
  EXPECT_EQ(table.age(), 1);
  EXPECT_EQ(table.find(99)->age(), 0);
}

TEST_F(OneMegabyteTable, ClearEmptiesAndResetsTheAge) {
  table.store(5, 0, kExactBound, 0, 3, false, false);
  table.age_for_new_search();
  table.clear();
  EXPECT_FALSE(table.find(5).has_value());
  EXPECT_EQ(table.fill_count(), 0u);
  // clear also restarts the age at 0.
  EXPECT_EQ(table.age(), 0);
}

TEST_F(OneMegabyteTable, FillPermille) {
  // Lows ten apart give 6554 distinct entries. 6554 × 1000 / 65539 is just over 100, which reads
  // as 100 permille.
  for (uint32_t i = 1; i <= 6554; ++i) table.store(i * 10, 0, kExactBound, 0, 1, false, false);
  EXPECT_EQ(table.fill_count(), 6554u);
  EXPECT_EQ(table.fill_permille(), 100);
}

TEST_F(OneMegabyteTable, MarkMateThreat) {
  table.store(8, 0, kExactBound, 0, 3, false, false);
  table.mark_mate_threat(8);
  // Marking an absent key creates no entry.
  table.mark_mate_threat(9);  // absent: nothing happens
  EXPECT_TRUE(table.probe(8).mate_threat);
  EXPECT_FALSE(table.probe(9).hit);
}

TEST(TranspositionTableIndex, BucketsReachTheLastEntryAndSizesThatAreNoPowerOfTwo) {
  TranspositionTable table;
  ASSERT_TRUE(table.set_size(3));
  // Key lows whose bucket starts at the last index and ones that wrap by modulo.
  const uint32_t lows[] = {3 * 65536 - 1, 3 * 65536, 0xFFFFFFFFu, 0};
  for (const uint32_t low : lows) {
    const uint64_t key = key_in_bucket(low, 77);
    table.store(key, 1, kExactBound, 0, 1, false, false);
    EXPECT_TRUE(table.probe(key).hit) << low;
  }
}

}  // namespace
}  // namespace velmora
