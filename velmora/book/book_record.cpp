/*
 * Converts book records to and from their 24-byte form. Every field is written byte by byte with
 * the low byte first, so the file layout does not depend on the machine's byte order. The file
 * also maps search scores into the 16-bit score field and back. It keeps the game counters under
 * the limit, and it computes game totals and white's score fraction.
 */
#include "book/book_record.h"

#include <algorithm>

#include "position/position.h"
#include "position/score.h"

namespace velmora {
namespace {

// The low byte comes first, which makes the byte order little-endian on any host.
void put16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void put32(uint8_t* at, uint32_t value) {
  put16(at, static_cast<uint16_t>(value));
  put16(at + 2, static_cast<uint16_t>(value >> 16));
}

uint16_t get16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
uint32_t get32(const uint8_t* at) { return get16(at) | static_cast<uint32_t>(get16(at + 2)) << 16; }

void saturating_increment(uint16_t& counter) {
  if (counter < kBookCounterLimit) ++counter;
}

uint16_t& counter_of(uint16_t& whiteWins, uint16_t& blackWins, uint16_t& draws, BookOutcome outcome) {
  if (outcome == BookOutcome::kWhiteWins) return whiteWins;
  return outcome == BookOutcome::kBlackWins ? blackWins : draws;
}

// The sum is computed in int, so it cannot wrap. Example: 65000 + 600 = 65600 is past 65500, so
// the counter stays at 65000.
void add_unless_past_limit(uint16_t& counter, uint16_t addition) {
  if (counter + addition <= kBookCounterLimit) counter = static_cast<uint16_t>(counter + addition);
}

// Reaching the limit with any one of the three counters freezes all three.
bool games_frozen(const BookRecord& record) {
  return record.white_wins >= kBookCounterLimit || record.black_wins >= kBookCounterLimit ||
         record.draws >= kBookCounterLimit;
}

}  // namespace

BookRecordBytes encode_book_record(const BookRecord& record) {
  BookRecordBytes bytes{};
  // The layout is: key low word at 0, key high word at 4, flags at 8, score at 10, then the three
  // book counters and the three engine counters at 12 through 22.
  put32(&bytes[0], static_cast<uint32_t>(record.key));
  put32(&bytes[4], static_cast<uint32_t>(record.key >> 32));
  put16(&bytes[8], record.flags);
  put16(&bytes[10], static_cast<uint16_t>(record.score));
  put16(&bytes[12], record.white_wins);
  put16(&bytes[14], record.black_wins);
  put16(&bytes[16], record.draws);
  put16(&bytes[18], record.engine_white_wins);
  put16(&bytes[20], record.engine_black_wins);
  put16(&bytes[22], record.engine_draws);
  return bytes;
}

BookRecord decode_book_record(const uint8_t* bytes) {
  BookRecord record;
  record.key = get32(bytes) | static_cast<uint64_t>(get32(bytes + 4)) << 32;
  record.flags = get16(bytes + 8);
  record.score = static_cast<int16_t>(get16(bytes + 10));
  record.white_wins = get16(bytes + 12);
  record.black_wins = get16(bytes + 14);
  record.draws = get16(bytes + 16);
  record.engine_white_wins = get16(bytes + 18);
  record.engine_black_wins = get16(bytes + 20);
  record.engine_draws = get16(bytes + 22);
  return record;
}

int16_t encode_book_score(int score) {
  if (score == kNoScore) return kBookNoScore;
  // Beyond a mate at the root nothing is a score; keep such values as that mate.
  score = std::clamp(score, -kMateScore, kMateScore);
  // Scores inside the mate threshold are stored unchanged.
  if (score >= -kMateThreshold && score <= kMateThreshold) return static_cast<int16_t>(score);
  // A mate given in n moves, as mate_moves counts them, is stored as 32767 - n.
  if (score > 0) return static_cast<int16_t>(kBookMate - mate_moves(score));
  // Being mated at once would land on the no-score value.
  return static_cast<int16_t>(std::max(mate_moves(score) - kBookMate, kBookNoScore + 1));
}

int decode_book_score(int16_t stored) {
  const int v = stored;
  if (v == kBookNoScore) return kNoScore;
  int score = v;
  // Stored mates lie beyond every score; n moves go back to 2n plies less
  // 2 for a mate given, less 1 for a mate taken.
  if (v >= kMateScore) score = kMateScore + 2 - 2 * (kBookMate - v);
  // Example: stored -32766 decodes to -(kMateScore + 1) + 2 = -kMateScore + 1.
  if (v <= -kMateScore) score = -(kMateScore + 1) + 2 * (v + kBookMate);
  // The clamp keeps any decoded value inside the search's score range.
  return std::clamp(score, -kMateScore, kMateScore);
}

// Nothing is counted once the counters are frozen, so the ratios between the three stay fixed.
void add_book_game(BookRecord& record, BookOutcome outcome) {
  if (!games_frozen(record)) ++counter_of(record.white_wins, record.black_wins, record.draws, outcome);
}

void add_engine_game(BookRecord& record, BookOutcome outcome) {
  saturating_increment(counter_of(record.engine_white_wins, record.engine_black_wins, record.engine_draws, outcome));
}

// The freeze applies only to the book counters; the engine counters are still added, each checked
// on its own.
void add_book_counters(BookRecord& into, const BookRecord& from) {
  if (!games_frozen(into)) {
    add_unless_past_limit(into.white_wins, from.white_wins);
    add_unless_past_limit(into.black_wins, from.black_wins);
    add_unless_past_limit(into.draws, from.draws);
  }
  add_unless_past_limit(into.engine_white_wins, from.engine_white_wins);
  add_unless_past_limit(into.engine_black_wins, from.engine_black_wins);
  add_unless_past_limit(into.engine_draws, from.engine_draws);
}

int book_games(const BookRecord& record) { return record.white_wins + record.black_wins + record.draws; }

int engine_games(const BookRecord& record) {
  return record.engine_white_wins + record.engine_black_wins + record.engine_draws;
}

// Example: 3 white wins, 2 draws and 1 black win give (6 + 2) / 12, about 0.667. No games give 0.
// One white win gives 1.
double white_fraction(int whiteWins, int draws, int blackWins) {
  int games = whiteWins + draws + blackWins;
  if (games < 2) games = 1;
  return (2.0 * whiteWins + draws) / (2.0 * games);
}

}  // namespace velmora
