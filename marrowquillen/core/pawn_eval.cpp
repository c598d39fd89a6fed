/*
 * Scores pawn structure from White's view and records per-column masks of passed, isolated,
 * doubled and occupied pawns. The result is cached in a global hash keyed by the board's pawn key.
 * compute_pawns subtracts Black's side_pawns score from White's and adds a bonus for a side whose
 * opponent has no pawns. PawnHash::probe picks a slot from the key's low 32 bits, recomputes on a
 * mismatch, and copies the entry out while holding the slot's spin lock. Without an allocated
 * table, each probe computes straight into the caller's entry.
 */
#include "core/pawn_eval.h"

#include <cstdio>
#include <new>

#include "core/search_stats.h"
#include "core/table_size.h"

namespace mq {

PawnHash g_pawn_hash;

namespace {

// White pawns by square as seen from White: rank index, then file a..h.
constexpr int kPawnSquare[8][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},         {0, 0, 0, -40, -40, 0, 0, 0},      {1, 2, 3, -10, -10, 3, 2, 1},
    {2, 4, 6, 8, 8, 6, 4, 2},         {3, 6, 9, 12, 12, 9, 6, 3},        {4, 8, 12, 16, 16, 12, 8, 4},
    {5, 10, 15, 20, 20, 15, 10, 5},   {0, 0, 0, 0, 0, 0, 0, 0},
};

// Rank of a square as its owner sees it (0 = own back rank).
inline int relative_rank(int colour, int sq) { return colour == kWhite ? rank_of(sq) : 7 - rank_of(sq); }

// Squares whose index modulo 8 equals the column, e.g. column 0 holds squares 0, 8, …, 56.
Bitboard column_mask(int column) { return 0x0101010101010101ULL << column; }

// The pawn score of one side from its own view, and its masks.
int side_pawns(const Board& b, int us, PawnEntry& e) {
  const int them = us ^ 1;
  const Bitboard own = b.pieces[us][kPawn], enemy = b.pieces[them][kPawn];
  int score = 0;
  // The square table is read by rank from the owner's side, so Black's pawns are mirrored by rank
  // only.
  for (Bitboard p = own; p;) {
    const int sq = pop_lowest(p);
    score += kPawnSquare[relative_rank(us, sq)][file_of(sq)];
  }
  // Most advanced own pawn of each column, -1 when none.
  int front[8];
  for (int c = 0; c < 8; ++c) {
    const Bitboard on = own & column_mask(c);
    // White's most advanced pawn is its highest square, Black's its lowest.
    front[c] = !on ? -1 : relative_rank(us, us == kWhite ? highest_square(on) : lowest_square(on));
  }
  auto is_passed = [&](int column, int rank) {  // rank as seen from us
    for (int c = column - 1; c <= column + 1; ++c) {
      if (c < 0 || c > 7) continue;
      for (Bitboard q = enemy & column_mask(c); q;) {
        const int r = relative_rank(us, pop_lowest(q));
        // An enemy pawn level with ours on a neighbouring column does not stop it from counting as
        // passed.
        if (r > rank) return false;  // ahead of it (same file: not behind it)
      }
    }
    return true;
  };
  for (int c = 0; c < 8; ++c) {
    const Bitboard on = own & column_mask(c);
    if (!on) continue;
    // Only the front pawn of a column is judged for the passed and candidate bonuses.
    const int r = front[c];
    const std::uint8_t file_bit = static_cast<std::uint8_t>(1u << c);
    e.files[us] |= file_bit;
    if (count_bits(on) >= 2) e.doubled[us] |= file_bit;
    const bool edge = c == 0 || c == 7;
    if (is_passed(c, r)) {
      e.passed[us] |= file_bit;
      // The passed bonus is 20 per relative rank, e.g. 100 at rank 5, or 80 on column 0 or 7.
      score += 20 * r - (edge ? 20 : 0);
      // Column c - 1 lies on the h side.
      if (c > 0 && front[c - 1] >= 5 && r >= 5 && is_passed(c - 1, front[c - 1])) score += 100;
    } else if (!(enemy & column_mask(c))) {
      // A candidate: enough helpers beside and behind, enough defenders.
      int helpers = 0, blockers = 0;
      // Helpers are own pawns on the two neighbouring columns not ahead of the front pawn;
      // blockers are enemy pawns there that are ahead of it.
      for (int n = c - 1; n <= c + 1; n += 2) {
        if (n < 0 || n > 7) continue;
        for (Bitboard q = own & column_mask(n); q;) helpers += relative_rank(us, pop_lowest(q)) <= r;
        for (Bitboard q = enemy & column_mask(n); q;) blockers += relative_rank(us, pop_lowest(q)) > r;
      }
      const int front_sq = us == kWhite ? highest_square(on) : lowest_square(on);
      const int defenders = count_bits(kAttacks.pawn[them][front_sq] & own);
      const int attackers = count_bits(kAttacks.pawn[us][front_sq] & enemy);
      // The candidate bonus is 10 per relative rank, e.g. 40 at rank 4.
      if (helpers >= blockers && defenders >= attackers) score += 10 * r;
    }
    // `left` tests column c + 1 and `right` column c - 1. An isolated column costs 20 per pawn on
    // it, so two isolated pawns on one column cost 40.
    const bool left = c < 7 && front[c + 1] >= 0, right = c > 0 && front[c - 1] >= 0;
    if (!left && !right) {
      e.isolated[us] |= file_bit;
      score -= 20 * count_bits(on);
    } else {
      // Behind every pawn on the neighbouring files.
      bool behind = true;
      for (int n = c - 1; n <= c + 1; n += 2) {
        if (n < 0 || n > 7) continue;
        for (Bitboard q = own & column_mask(n); q;)
          if (relative_rank(us, pop_lowest(q)) <= r) behind = false;
      }
      // The 8-point penalty applies once per column, when every own pawn on the neighbouring
      // columns is further forward than this front pawn.
      if (behind) score -= 8;
    }
  }
  e.count[us] = static_cast<std::uint8_t>(count_bits(own));
  return score;
}

}  // namespace

void compute_pawns(const Board& b, PawnEntry& e) {
  // The masks are reset first because side_pawns only ORs bits in.
  e.count[0] = e.count[1] = 0;
  for (int c = 0; c < 2; ++c) e.passed[c] = e.isolated[c] = e.doubled[c] = e.files[c] = 0;
  int score = 0;
  // The bonus cancels when neither side has pawns.
  if (!b.pieces[kBlack][kPawn]) score += 20;
  if (!b.pieces[kWhite][kPawn]) score -= 20;
  score += side_pawns(b, kWhite, e) - side_pawns(b, kBlack, e);
  e.score = static_cast<std::int16_t>(score);
}

bool PawnHash::allocate(int kilobytes, bool silent, std::string& message) {
  release();
  message.clear();
  // Negative sizes count as zero. For example, 1024 KB gives 43690 entries, floored to 32768.
  const std::uint64_t room = std::uint64_t(kilobytes > 0 ? kilobytes : 0) * 1024 / sizeof(PawnEntry);
  if (room == 0) {
    if (!silent) message = "Pawn Hash table disabled";
    return false;
  }
  const std::uint64_t entries = power_of_two_floor(room);
  char line[160];
  std::snprintf(line, sizeof line, "Allocating %.0lf KB for Pawn Hash table (%d Table Entries) ...",
                double(entries * sizeof(PawnEntry)) / 1024, static_cast<int>(entries));
  // Value-initialised with nothrow new. On failure the table stays released, because release ran
  // first.
  table_.reset(new (std::nothrow) PawnEntry[entries]());
  if (!table_) {
    if (!silent) message = std::string(line) + "\nInsufficient Memory for Pawn Hash Table";
    return false;
  }
  entries_ = entries;
  if (!silent) message = std::string(line) + " Done";
  return true;
}

void PawnHash::release() {
  table_.reset();
  entries_ = 0;
}

void PawnHash::clear() {
  for (std::uint64_t i = 0; i < entries_; ++i) {
    PawnEntry& e = table_[i];
    platform::lock(e.lock);
    e.key = 0;
    e.score = 0;
    e.count[0] = e.count[1] = 0;
    platform::unlock(e.lock);
  }
}

void PawnHash::probe(const Board& b, PawnEntry& out) {
  if (!entries_) {
    compute_pawns(b, out);
    return;
  }
  // entries_ is a power of two, so the mask keeps the slot index in range.
  PawnEntry& e = table_[(b.pawn_key & 0xFFFFFFFFu) & (entries_ - 1)];
  platform::lock(e.lock);
  SearchStats* const stats = t_search_stats;
  // A zero key with both counts zero marks a cleared or never-filled slot, so the slot is
  // recomputed even when the board's pawn key is also zero.
  if (e.key != b.pawn_key || (e.key == 0 && e.count[0] == 0 && e.count[1] == 0)) {
    compute_pawns(b, e);
    e.key = b.pawn_key;
    // t_search_stats may be null, in which case nothing is counted.
    if (stats) ++stats->pawn_misses;
  } else if (stats) {
    ++stats->pawn_hits;
  }
  out.key = e.key;
  out.score = e.score;
  for (int c = 0; c < 2; ++c) {
    out.count[c] = e.count[c];
    out.passed[c] = e.passed[c];
    out.isolated[c] = e.isolated[c];
    out.doubled[c] = e.doubled[c];
    out.files[c] = e.files[c];
  }
  platform::unlock(e.lock);
}

}  // namespace mq
