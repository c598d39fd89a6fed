/*
 * Manages the shared transposition table: a power-of-two array of four-slot buckets chosen by the
 * low 32 key bits, each slot's result packed into one 64-bit word. store picks a slot (empty, same
 * key, or the least valuable by age and draft) and writes key and data. probe finds the slot
 * holding the full key and checks that its move can be played on the board. It then turns the
 * packed word into a TtProbe. Mate scores are shifted by ply on the way in and out.
 */
#include "core/trans_table.h"

#include <cstdio>

#include "core/make_move.h"
#include "core/move_gen.h"
#include "core/score.h"
#include "core/search_stats.h"
#include "core/table_size.h"

namespace mq {

TranspositionTable g_trans_table;

namespace {
constexpr auto kRelaxed = std::memory_order_relaxed;

// Positive mate scores get ply added when stored and subtracted when read, negative ones the
// reverse: a score s stored at ply 3 is kept as s+3 and read at ply 7 as s+3-7. Scores within
// ±kMateBound pass unchanged.
int score_from_table(int score, int ply) {
  if (score > kMateBound) return score - ply;
  if (score < -kMateBound) return score + ply;
  return score;
}
int score_to_table(int score, int ply) {
  if (score > kMateBound) return score + ply;
  if (score < -kMateBound) return score - ply;
  return score;
}
}  // namespace

// The score is offset by kInfinity to fit an unsigned 16-bit field; every field is masked, so an
// out-of-range value wraps instead of spilling into its neighbour.
std::uint64_t pack(const TtData& d) {
  return std::uint64_t(d.draft & 0xFF) | std::uint64_t(d.age & 7) << 8 | std::uint64_t(d.bound & 3) << 11 |
         std::uint64_t((d.score + kInfinity) & 0xFFFF) << 13 | std::uint64_t(d.move & 0x7FFFFF) << 29 |
         std::uint64_t(d.mate_threat) << 52 | std::uint64_t(d.single_reply) << 53;
}

TtData unpack(std::uint64_t w) {
  TtData d;
  d.draft = static_cast<int>(w & 0xFF);
  d.age = static_cast<int>((w >> 8) & 7);
  d.bound = static_cast<int>((w >> 11) & 3);
  d.score = static_cast<int>((w >> 13) & 0xFFFF) - kInfinity;
  d.move = static_cast<BitMove>((w >> 29) & 0x7FFFFF);
  d.mate_threat = (w >> 52) & 1;
  d.single_reply = (w >> 53) & 1;
  return d;
}

bool TranspositionTable::allocate(int megabytes, bool silent, std::string& message) {
  // Releasing first means every failure below leaves the table disabled.
  release();
  message.clear();
  if (megabytes <= 0) {
    if (!silent) message = "Tranposition table disabled";
    return false;
  }
  // 16384 buckets of 64 bytes make one MiB, rounded down to a power of two for the index mask: 100
  // MB gives 1,638,400, rounded to 1,048,576 buckets, reported as 64 MB.
  const std::uint64_t buckets = power_of_two_floor(std::uint64_t(megabytes) * 16384);
  char line[160];
  std::snprintf(line, sizeof line, "Allocating %d MB for Tranposition Table (%ld Table Entries) ...",
                static_cast<int>(buckets * sizeof(TtBucket) >> 20), static_cast<long>(buckets));
  table_ = platform::make_table<TtBucket>(buckets);
  if (!table_) {
    if (!silent) message = std::string(line) + "\nInsufficient Memory for Transposition Table";
    return false;
  }
  buckets_ = buckets;
  if (!silent) message = std::string(line) + " Done";
  return true;
}

void TranspositionTable::release() {
  table_.reset();
  buckets_ = 0;
  used_ = 0;
}

void TranspositionTable::clear() {
  // Zero key with zero data is the form store treats as an empty slot.
  for (std::uint64_t i = 0; i < buckets_; ++i)
    for (int s = 0; s < 4; ++s) {
      table_[i].key[s].store(0, kRelaxed);
      table_[i].data[s].store(0, kRelaxed);
    }
  used_ = 0;
}

bool move_fits(const Board& b, BitMove m) {
  const int from = move_from(m), to = move_to(m), moving = move_moving(m), kind = move_kind(m);
  const int us = b.side;
  // The from square must hold the side to move's piece of the move's moving type, so moves of the
  // other side or from an empty square fail.
  if (m == kNoMove || moving == kNoType || b.squares[from] != piece_code(us, moving)) return false;
  if (kind == kCastling) {
    // Castling has its own rules: ask the generator.
    return is_generated(b, m);
  }
  const int target = b.squares[to];
  if (target && piece_colour(target) == us) return false;
  // The captured type in the move must match what stands on the target square; for en passant the
  // target must be empty.
  if (piece_type(target) != (kind == kEnPassant ? kNoType : move_captured(m))) return false;
  if (piece_type(target) == kKing) return false;
  if (moving == kPawn) {
    const int forward = us == kWhite ? 8 : -8;
    const bool last = rank_of(to) == (us == kWhite ? 7 : 0);
    // A pawn move reaches the last rank exactly when it is a promotion.
    if ((kind == kPromotion) != last) return false;
    if (kind == kPromotion && (move_promotion(m) < kKnight || move_promotion(m) > kQueen)) return false;
    if (kind == kEnPassant) return to == b.en_passant && (kAttacks.pawn[us][from] & bit(to));
    if (move_captured(m)) return (kAttacks.pawn[us][from] & bit(to)) != 0;
    if (to == from + forward) return true;
    // A double step needs the home rank and an empty middle square; the target's emptiness already
    // follows from the captured-type check.
    return to == from + 2 * forward && rank_of(from) == (us == kWhite ? 1 : 6) && !b.squares[from + forward];
  }
  // Other pieces only make normal moves here, since castling has already been answered.
  if (kind != kNormal) return false;
  switch (moving) {
    case kKnight: return (kAttacks.knight[from] & bit(to)) != 0;
    case kBishop: return (b.diagonal_attacks(from) & bit(to)) != 0;
    case kRook: return (b.straight_attacks(from) & bit(to)) != 0;
    case kQueen: return ((b.diagonal_attacks(from) | b.straight_attacks(from)) & bit(to)) != 0;
    default: return (kAttacks.king[from] & bit(to)) != 0;
  }
}

TtProbe TranspositionTable::probe(const Board& b, int depth, int ply, int alpha, int beta) const {
  TtProbe result;
  if (!buckets_) return result;
  // The low 32 key bits pick the bucket; the full 64-bit key is compared per slot.
  const TtBucket& bucket = table_[(b.key & 0xFFFFFFFFu) & (buckets_ - 1)];
  SearchStats* const stats = t_search_stats;
  for (int s = 0; s < 4; ++s) {
    if (stats) ++stats->tt_probes[s];
    if (bucket.key[s].load(kRelaxed) != b.key) continue;
    if (stats) ++stats->tt_hits[s];
    const TtData d = unpack(bucket.data[s].load(kRelaxed));
    // A stored move must be playable here, else the slot is another
    // position's (a key collision or a torn write).
    if (d.move != kNoMove && !move_fits(b, d.move)) return result;
    if (d.move != kNoMove && may_expose_king(b, d.move) && king_attacked(make_copy(b, d.move), b.side)) return result;
    result.hit = true;
    result.score = score_from_table(d.score, ply);
    result.draft = d.draft;
    result.move = d.move;
    // Score and move come back on any hit, but a cutoff and the two flags only when the stored
    // draft reaches depth.
    if (d.draft >= depth) {
      result.mate_threat = d.mate_threat;
      result.single_reply = d.single_reply;
      result.cutoff = d.bound == kExact || (d.bound == kLower && result.score >= beta) ||
                      (d.bound == kUpper && result.score <= alpha);
    }
    // Only in zero-window searches deeper than 4 and below the root, from an upper bound under
    // beta whose draft is at most 4 short of depth.
    if (beta == alpha + 1 && depth > 4 && ply > 0 && d.draft >= depth - 4 && d.bound == kUpper &&
        result.score < beta)
      result.null_fails = true;
    if (stats) {
      if (result.cutoff)
        ++stats->tt_cuts[s];
      else if (d.move != kNoMove)
        ++stats->tt_moves[s];
    }
    return result;
  }
  return result;
}

void TranspositionTable::store(Key key, int draft, int score, int alpha, int beta, BitMove move, bool mate_threat,
                               bool single_reply, int ply, int positions_played) {
  if (!buckets_) return;
  score = score_to_table(score, ply);
  alpha = score_to_table(alpha, ply);
  beta = score_to_table(beta, ply);
  // The played-position count modulo 8, the three bits the data word holds.
  const int age = positions_played & 7;
  TtBucket& bucket = table_[(key & 0xFFFFFFFFu) & (buckets_ - 1)];
  // Slot choice runs in order: a fully empty slot, then the slot already holding key, then the
  // replacement score below.
  int chosen = -1, best_value = 0;
  for (int s = 0; s < 4 && chosen < 0; ++s)
    if (bucket.data[s].load(kRelaxed) == 0 && bucket.key[s].load(kRelaxed) == 0) chosen = s;
  for (int s = 0; s < 4 && chosen < 0; ++s)
    if (bucket.key[s].load(kRelaxed) == key) chosen = s;
  std::uint64_t old_word = 0;
  if (chosen < 0) {
    for (int s = 0; s < 4; ++s) {
      const TtData d = unpack(bucket.data[s].load(kRelaxed));
      // Each age step older adds 256 and a wrapped age (stored age above the current one) adds
      // 2048, while draft and a stored move count against replacement. Age 1 over a slot of age 7,
      // draft 10, with a move: 2048 + 256 − 1792 − 10 − 128 = 374.
      const int value =
          (d.age > age ? 2048 : 0) + 256 * age - 256 * d.age - d.draft - (d.move != kNoMove ? 128 : 0);
      // Only a strictly larger value takes over, so ties keep the lower slot.
      if (chosen < 0 || value > best_value) {
        chosen = s;
        best_value = value;
      }
    }
    // When even the best slot scores below zero and the new draft is under its draft, the old
    // entry stays. Same age, drafts 5, 8, 10, 12, all with moves: the draft-5 slot wins at −133,
    // and a store of draft 3 is dropped.
    if (best_value < 0 && draft < unpack(bucket.data[chosen].load(kRelaxed)).draft) return;
  }
  old_word = bucket.data[chosen].load(kRelaxed);
  TtData d;
  d.draft = draft < 0 ? 0 : draft > 255 ? 255 : draft;
  d.age = age;
  // The bound compares the shifted score with the equally shifted window.
  d.bound = score >= beta ? kLower : score > alpha ? kExact : kUpper;
  d.score = score;
  d.move = move;
  d.mate_threat = mate_threat;
  d.single_reply = single_reply;
  // used_ counts slots newly taken in this age: an empty one or one holding another age.
  if (old_word == 0 || unpack(old_word).age != age) used_.fetch_add(1, kRelaxed);
  if (SearchStats* const stats = t_search_stats) {
    ++stats->tt_writes[chosen];
    if (old_word != 0 && bucket.key[chosen].load(kRelaxed) != key) ++stats->tt_overwrites[chosen];
  }
  bucket.key[chosen].store(key, kRelaxed);
  bucket.data[chosen].store(pack(d), kRelaxed);
}

}  // namespace mq
