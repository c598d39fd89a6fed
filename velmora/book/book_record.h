#pragma once
// One position of the opening book file: 24 bytes, little-endian, no padding.
// The file is an array of them sorted by key (high word, then low word).
#include <array>
#include <cstdint>

namespace velmora {

constexpr int kBookRecordSize = 24;
constexpr int16_t kBookNoScore = -32767;
// A stored mate in n moves is kBookMate - n (its negative for being mated).
constexpr int kBookMate = 32767;
// Counters stop here: an increment that would pass it is skipped.
constexpr int kBookCounterLimit = 65500;

// Flag bits besides the annotation code of bits 0..5.
constexpr uint16_t kBookAnnotationMask = 0x3F;
constexpr uint16_t kBookEngineWon = 1 << 6;
constexpr uint16_t kBookEngineLost = 1 << 7;

struct BookRecord {
  uint64_t key = 0;
  uint16_t flags = 0;
  int16_t score = kBookNoScore;  // stored form, see encode_book_score
  uint16_t white_wins = 0;       // games without the engine
  uint16_t black_wins = 0;
  uint16_t draws = 0;
  uint16_t engine_white_wins = 0;  // the engine's games, counted where it moved
  uint16_t engine_black_wins = 0;
  uint16_t engine_draws = 0;

  bool operator==(const BookRecord&) const = default;
};

using BookRecordBytes = std::array<uint8_t, kBookRecordSize>;

BookRecordBytes encode_book_record(const BookRecord& record);
BookRecord decode_book_record(const uint8_t* bytes);

// A search score (centipawns, mate in p plies = 32000 - p, 32700 none) in the
// 16-bit field: mates are squeezed into 32267..32766 and their negatives; a
// mate that would land on the no-score value is kept as the nearest mate.
int16_t encode_book_score(int score);
// The inverse, 32700 for none; the decoded mate may differ by one ply.
int decode_book_score(int16_t stored);

enum class BookOutcome { kWhiteWins, kBlackWins, kDraw };

// Game counters of players other than the engine: frozen together once any
// of them reaches the limit.
void add_book_game(BookRecord& record, BookOutcome outcome);
// The engine's own counters, each saturating on its own.
void add_engine_game(BookRecord& record, BookOutcome outcome);

// Merging two books: the counters of `from` added to those of `into`. An
// addition that would pass the limit is skipped whole, not clipped; the three
// game counters are left alone together once any of them has reached it.
void add_book_counters(BookRecord& into, const BookRecord& from);

int book_games(const BookRecord& record);
int engine_games(const BookRecord& record);
// Score fraction from white's view, (2 wins + draws) / (2 games), with fewer
// than two games counted as one.
double white_fraction(int whiteWins, int draws, int blackWins);

}  // namespace velmora
