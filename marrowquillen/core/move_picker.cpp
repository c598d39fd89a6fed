/*
 * Orders moves for the search. OrderingTables keeps killers by ply, plus history scores and
 * fail-high and try counts by side, moving type and target. static_exchange estimates a capture
 * sequence's material result on one square, and sort_moves orders a list by descending score.
 * MovePicker returns moves one by one: the hash move, then captures ranked by gain and exchange,
 * then quiet moves ranked by killers and history. In check the quiet moves join the capture list
 * and there is no quiet stage; start must precede next at each node.
 */
#include "core/move_picker.h"

#include <algorithm>
#include <cstring>

#include "core/move_gen.h"

namespace mq {

void OrderingTables::clear() {
  std::memset(killers, 0, sizeof killers);
  std::memset(history, 0, sizeof history);
  std::memset(fail_highs, 0, sizeof fail_highs);
  std::memset(tries, 0, sizeof tries);
}

void OrderingTables::reward(int side, BitMove m, int depth) {
  std::int32_t& h = history[side][move_moving(m)][move_to(m)];
  // Depth 6 adds 36. Once this entry reaches 30000, every history entry of both sides is halved,
  // so the table keeps its proportions and stays bounded.
  h += depth * depth;
  if (h >= 30000)
    for (auto& by_type : history)
      for (auto& by_square : by_type)
        for (std::int32_t& v : by_square) v /= 2;
  // A reward also counts as a try.
  ++fail_highs[side][move_moving(m)][move_to(m)];
  tried(side, m);
}

void OrderingTables::tried(int side, BitMove m) {
  // When a try count reaches 30000, all fail-high and try counts are halved rounding up (3 becomes
  // 2, 1 stays 1), so their ratios stay close and no nonzero count drops to zero.
  if (++tries[side][move_moving(m)][move_to(m)] < 30000) return;
  for (int c = 0; c < 2; ++c)
    for (int t = 0; t < 7; ++t)
      for (int s = 0; s < 64; ++s) {
        fail_highs[c][t][s] = (fail_highs[c][t][s] + 1) / 2;
        tries[c][t][s] = (tries[c][t][s] + 1) / 2;
      }
}

namespace {

// Every piece of either colour that attacks `sq` over the occupancy `occ`
// (sliders seen through the squares already emptied).
Bitboard all_attackers(const Board& b, int sq, Bitboard occ) {
  const Bitboard diagonal = b.of(kWhite, kBishop) | b.of(kWhite, kQueen) | b.of(kBlack, kBishop) | b.of(kBlack, kQueen);
  const Bitboard straight = b.of(kWhite, kRook) | b.of(kWhite, kQueen) | b.of(kBlack, kRook) | b.of(kBlack, kQueen);
  const Bitboard found = (kAttacks.pawn[kBlack][sq] & b.of(kWhite, kPawn)) |
                         (kAttacks.pawn[kWhite][sq] & b.of(kBlack, kPawn)) |
                         (kAttacks.knight[sq] & (b.of(kWhite, kKnight) | b.of(kBlack, kKnight))) |
                         (kAttacks.king[sq] & (b.of(kWhite, kKing) | b.of(kBlack, kKing))) |
                         (diagonal_attacks_over(sq, occ) & diagonal) | (straight_attacks_over(sq, occ) & straight);
  // The mask drops pieces already used in the exchange, while sliders behind them are found
  // through the emptied squares.
  return found & occ;
}

int capture_gain(BitMove m) {
  // Positive when the victim, plus any promotion gain, is worth more than the mover.
  int gain = kMaterialValue[move_captured(m)] - kMaterialValue[move_moving(m)];
  if (move_kind(m) == kPromotion) gain += kMaterialValue[move_promotion(m)] - kMaterialValue[kPawn];
  return gain;
}

}  // namespace

int static_exchange(const Board& b, int to, int from) {
  int gain[40];
  Bitboard occ = b.occupied();
  const int first = piece_type(b.squares[from]);
  int victim = piece_type(b.squares[to]);
  // An en-passant capture has an empty target, so the victim is the pawn behind it, which also
  // leaves the occupancy.
  if (!victim && b.en_passant == to && first == kPawn) {
    victim = kPawn;
    occ ^= bit(to + (b.side == kWhite ? -8 : 8));
  }
  gain[0] = kMaterialValue[victim];
  int on_square = kMaterialValue[first];
  bool king_took = first == kKing;
  occ ^= bit(from);
  int side = b.side ^ 1;
  int d = 0;
  // Each round the side to capture uses its least valuable attacker, found by stepping up from
  // kPawn, and gain[d] holds that side's result if the exchange stops there. A king capture ends
  // the sequence, and d stays at most 38 within the 40 entries.
  while (!king_took && d < 38) {
    const Bitboard attackers = all_attackers(b, to, occ) & b.pieces[side][0];
    if (!attackers) break;
    int type = kPawn;
    while (!(attackers & b.pieces[side][type])) ++type;
    const int sq = lowest_square(attackers & b.pieces[side][type]);
    ++d;
    gain[d] = on_square - gain[d - 1];
    on_square = kMaterialValue[type];
    king_took = type == kKing;
    occ ^= bit(sq);
    side ^= 1;
  }
  // Each recapture is optional: from the end, a side stops when going on
  // would leave it worse off. The first capture is always made.
  while (d > 0) {
    // A pawn taking a knight defended once gives gain[0] = knight and gain[1] = pawn - knight, and
    // folding leaves min(knight, knight - pawn) = knight - pawn.
    gain[d - 1] = -std::max(-gain[d - 1], gain[d]);
    --d;
  }
  return gain[0];
}

void sort_moves(BitMove* moves, int* scores, int count) {
  // A list already in order (short ones, equal scores) is left as it is; the
  // sort would move nothing.
  int i = 1;
  while (i < count && scores[i - 1] >= scores[i]) ++i;
  if (i >= count) return;
  // Score and move travel as one word, the score (made unsigned, so that
  // word order follows score order) in the high half. Comparing a word with
  // the other's high half alone compares the scores, so ties end where the
  // gaps put them.
  std::uint64_t items[kMaxMoves];
  for (int k = 0; k < count; ++k)
    items[k] = std::uint64_t(static_cast<std::uint32_t>(scores[k]) ^ 0x80000000u) << 32 | moves[k];
  // The gaps fall from count / 2 by halving upward down to 1: count 10 gives 5, 3, 2, 1.
  for (int gap = count / 2; gap > 0; gap = gap == 1 ? 0 : (gap + 1) / 2) {
    for (int k = gap; k < count; ++k) {
      const std::uint64_t item = items[k];
      const std::uint64_t score_only = item & 0xFFFFFFFF00000000ULL;
      int j = k;
      // Only items with a strictly lower score are shifted, so items with equal scores keep their
      // order within one pass.
      for (; j >= gap && items[j - gap] < score_only; j -= gap) items[j] = items[j - gap];
      items[j] = item;
    }
  }
  for (int k = 0; k < count; ++k) {
    scores[k] = static_cast<int>(static_cast<std::uint32_t>(items[k] >> 32) ^ 0x80000000u);
    moves[k] = static_cast<BitMove>(items[k]);
  }
}

void MovePicker::start(BitMove hash_move, bool in_check, int ply) {
  hash_move_ = hash_move;
  in_check_ = in_check;
  ply_ = ply;
  stage_ = kHash;
  index_ = count_ = 0;
  list_.count = 0;
}

void MovePicker::score_captures(const Board& b, int from) {
  for (int i = from; i < list_.count; ++i) {
    const BitMove m = list_.moves[i];
    const int gain = capture_gain(m);
    if (gain > 0) {
      // Captures that win material by the values alone skip the exchange and rank above 10000. The
      // rest are ranked by static_exchange, and those that lose material fall below -10000.
      scores_[i] = gain + 10000;
    } else {
      const int see = static_exchange(b, move_to(m), move_from(m));
      scores_[i] = see >= 0 ? see + 10000 : see - 10000;
    }
  }
}

void MovePicker::score_quiet(const Board& b, const OrderingTables& t, int from) {
  // Killer rows exist for plies 0 to 95, and deeper plies share row 95.
  const BitMove* killers = t.killers[ply_ < 96 ? ply_ : 95];
  for (int i = from; i < list_.count; ++i) {
    const BitMove m = list_.moves[i];
    if (m == killers[0])
      scores_[i] = 30020;
    else if (m == killers[1])
      scores_[i] = 30010;
    else
      scores_[i] = t.history[b.side][move_moving(m)][move_to(m)];
  }
}

BitMove MovePicker::next(const Board& b, const OrderingTables& t, int& score) {
  for (;;) {
    switch (stage_) {
      case kHash:
        stage_ = kGenerate;
        // The hash move is returned before anything is generated, with score 32000 and no legality
        // test here; both later stages skip any move equal to it.
        if (hash_move_ != kNoMove) {
          score = 32000;
          return hash_move_;
        }
        break;
      case kGenerate: {
        list_.count = 0;
        generate_captures(b, list_);
        score_captures(b, 0);
        // In check the quiet moves are scored and sorted together with the captures, and the end
        // of the capture stage ends the picker.
        if (in_check_) {
          const int captures = list_.count;
          generate_non_captures(b, list_);
          score_quiet(b, t, captures);
        }
        sort_moves(list_.moves, scores_, list_.count);
        index_ = 0;
        count_ = list_.count;
        stage_ = kCaptures;
        break;
      }
      case kCaptures:
        while (index_ < list_.count) {
          const BitMove m = list_.moves[index_];
          score = scores_[index_++];
          if (m != hash_move_) return m;
        }
        stage_ = in_check_ ? kDone : kGenerateQuiet;
        break;
      case kGenerateQuiet:
        list_.count = 0;
        generate_non_captures(b, list_);
        score_quiet(b, t, 0);
        sort_moves(list_.moves, scores_, list_.count);
        index_ = 0;
        stage_ = kQuiet;
        break;
      case kQuiet:
        while (index_ < list_.count) {
          const BitMove m = list_.moves[index_];
          score = scores_[index_++];
          if (m != hash_move_) return m;
        }
        stage_ = kDone;
        break;
      case kDone:
        return kNoMove;
    }
  }
}

}  // namespace mq
