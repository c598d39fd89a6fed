// The pawn skeleton: passed, outside, defended, open, isolated and backward
// pawns, the sixth-rank lever, locked pairs and the static passer estimate.
#include "eval/passer_tables.h"
#include "eval/pawn_masks.h"
#include "eval/phase_score.h"
#include "eval/pawn_terms.h"
#include "eval/piece_square_tables.h"
#include "position/board_tables.h"

namespace velmora {
namespace {

constexpr int kBackwardPenalty = 5;
constexpr int kLockedPairPenalty = 10;
constexpr int kSixthRankLeverOpening = 50;
constexpr int kSixthRankLeverEndgame = 70;
constexpr int kDoubledPerPawn = 2;
constexpr int kOpenDoubledIsolated = 25;
constexpr int kIsolatedPenalty = 12;

// The pawns of one colour and the sets step by step built from them.
struct PawnSets {
  Bitboard own = 0;
  Bitboard enemy = 0;
  // Own pawns attacked by an own pawn.
  Bitboard defended = 0;
  // Own pawns with no pawn of either colour ahead on their file.
  Bitboard open = 0;
  // Own pawns with no own pawn on a neighbouring file, plus those find_advanced_isolated adds.
  Bitboard isolated = 0;
  Bitboard backward = 0;
  Bitboard passed = 0;
};

Bitboard files_with(Bitboard pawns) {
  Bitboard files = 0;
  for (int file = 0; file < 8; ++file)
    if (pawns & file_mask(file)) files |= file_mask(file);
  return files;
}

bool is_passed(int colour, int square, Bitboard own, Bitboard enemy) {
  const int file = file_of(square);
  const Bitboard ahead = ranks_ahead(colour, rank_of(square));
  // A pawn with an own pawn ahead on its file is not passed, so only the front pawn of a doubled
  // pair can be.
  return !(own & file_mask(file) & ahead) && !(enemy & (file_mask(file) | adjacent_files(file)) & ahead);
}

// Backward pawns; returns the penalty of those whose front square the enemy
// pawns hold.
int find_backward(int colour, PawnSets& s) {
  const int enemy_colour = 1 - colour;
  const Bitboard all = s.own | s.enemy;
  int penalty = 0;
  // Only undefended pawns are tested. The first kind, whose empty front square more enemy pawns
  // attack than own pawns defend, is penalised 5. The second, whose neighbours on adjacent files
  // all stand ahead of it, is marked without penalty; both kinds become weak pawns.
  for (Bitboard pawns = s.own & ~s.defended; pawns;) {
    const int square = pop_lowest_square(pawns);
    const int front = square_ahead(colour, square);
    const int attackers = count_bits(kBoardTables.pawn_attacks[colour][front] & s.enemy);
    const int defenders = count_bits(kBoardTables.pawn_attacks[enemy_colour][front] & s.own);
    if (!(all & square_bit(front)) && attackers > 0 && attackers > defenders) {
      s.backward |= square_bit(square);
      penalty += kBackwardPenalty;
      continue;
    }
    const Bitboard beside = adjacent_files(file_of(square));
    const int rank = rank_of(square);
    if ((s.own & beside & ranks_ahead(colour, rank)) && !(s.own & beside & ranks_not_ahead(colour, rank)))
      s.backward |= square_bit(square);
  }
  return penalty;
}

// The first pawn met going down `file` from the rank behind `square` is one of `own`.
bool first_pawn_behind_is_own(int colour, int square, int file, Bitboard own, Bitboard all) {
  if (file < 0 || file > 7) return false;
  const Bitboard behind = file_mask(file) & ranks_behind(colour, rank_of(square)) & all;
  if (!behind) return false;
  const int nearest = colour == kWhite ? 63 - __builtin_clzll(behind) : lowest_square(behind);
  return (own & square_bit(nearest)) != 0;
}

// Advanced pawns cut off from their neighbours count as isolated.
void find_advanced_isolated(int colour, PawnSets& s) {
  const Bitboard all = s.own | s.enemy;
  Bitboard joined = 0;
  // Pawns below relative rank 3 are skipped. Marks gather in `joined` and enter `isolated` after
  // the loop, so the loop reads the set as it stood.
  for (Bitboard pawns = s.own & ~(s.defended | s.backward | s.isolated); pawns;) {
    const int square = pop_lowest_square(pawns);
    if (relative_rank(colour, square) < 3) continue;
    const int file = file_of(square);
    const int rank = rank_of(square);
    const Bitboard beside = adjacent_files(file);
    const Bitboard level_or_ahead = ranks_ahead(colour, rank) | rank_mask(rank);
    // Cut off: no own pawn on an adjacent file level or ahead, at least one behind, and on neither
    // adjacent file is the nearest pawn behind an own one.
    if (!(s.own & beside & level_or_ahead) && (s.own & beside & ranks_behind(colour, rank)) &&
        !first_pawn_behind_is_own(colour, square, file - 1, s.own, all) &&
        !first_pawn_behind_is_own(colour, square, file + 1, s.own, all))
      joined |= square_bit(square);
    if (s.enemy & file_behind(colour, square)) joined |= square_bit(square);
  }
  s.isolated |= joined;
}

// A pawn on its sixth rank, held by an enemy pawn in front, whose defender
// can step up beside it.
bool sixth_rank_lever(int colour, int square, const PawnSets& s) {
  const int file = file_of(square);
  const int rank = rank_of(square);
  const int back = colour == kWhite ? -1 : 1;
  const auto own_at = [&](int f, int r) { return f >= 0 && f < 8 && (s.own & square_bit(make_square(f, r))); };
  const auto enemy_at = [&](int f, int r) {
    return f >= 0 && f < 8 && (s.enemy & square_bit(make_square(f, r)));
  };
  // The defender one rank back on the adjacent file may step up when no enemy pawn stands on that
  // square and none two files over, one rank ahead, attacks it; an off-board far file counts as
  // free.
  const auto defender_advances = [&](int side) {  // side -1: from the left, +1: from the right
    return own_at(file + side, rank + back) && !enemy_at(file + side, rank) &&
           (file + 2 * side < 0 || file + 2 * side > 7 || !enemy_at(file + 2 * side, rank - back));
  };
  return defender_advances(-1) || defender_advances(1);
}

bool holds_sixth_rank_lever_conditions(int colour, int square, const PawnSets& s) {
  if (relative_rank(colour, square) != 5 || !(s.defended & square_bit(square))) return false;
  if (!(s.enemy & square_bit(square_ahead(colour, square)))) return false;
  if (kBoardTables.pawn_attacks[colour][square] & s.enemy) return false;
  return sixth_rank_lever(colour, square, s);
}

struct ColourResult {
  PhaseScore score;
  PhaseScore passers;
};

ColourResult evaluate_colour(const Position& pos, int colour, PawnSets& s, PawnHashEntry& entry) {
  ColourResult result;
  // find_backward must run before find_advanced_isolated, which skips backward pawns.
  result.score.add(-find_backward(colour, s));
  find_advanced_isolated(colour, s);
  const int pawn_count = count_bits(s.own);
  for (Bitboard pawns = s.own; pawns;) {
    const int square = pop_lowest_square(pawns);
    const Bitboard bit = square_bit(square);
    if (holds_sixth_rank_lever_conditions(colour, square, s)) {
      result.score.opening += kSixthRankLeverOpening;
      result.score.endgame += kSixthRankLeverEndgame;
    }
    result.score.add(g_piece_square_tables.pawn[colour][square]);
    // Each of two pawns on a file pays 4, each of three pays 6. Open isolated ones pay 25 x
    // on_file / 4 more, which is 12 each for two.
    const int on_file = count_bits(s.own & file_mask(file_of(square)));
    if (on_file >= 2) {
      result.score.add(-kDoubledPerPawn * on_file);
      if ((s.isolated & bit) && (s.open & bit)) result.score.add(-kOpenDoubledIsolated * on_file / 4);
    }
    if (s.isolated & bit) result.score.add(-kIsolatedPenalty);
    if (s.passed & bit) {
      const int rank = relative_rank(colour, square);
      const bool supported = is_supported_pawn(pos, square, colour);
      result.passers.opening += supported ? kPasserSupportedOpening[rank] : kPasserUnsupportedOpening[rank];
      result.passers.endgame += supported ? kPasserSupportedEndgame[rank] : kPasserUnsupportedEndgame[rank];
      // The file bit recorded here is what passer_value checks before adding its outside bonus.
      if (pawn_count > 1 && is_outside_passer(pos, square, colour)) {
        entry.outside_passers[colour] |= static_cast<uint8_t>(1u << file_of(square));
        result.passers.opening += kOutsidePasserOpening[rank];
        result.passers.endgame += kOutsidePasserEndgame[rank];
      }
    }
  }
  return result;
}

PawnSets pawn_sets(const Position& pos, int colour) {
  PawnSets s;
  s.own = pos.bitboard(colour, kPawn);
  s.enemy = pos.bitboard(1 - colour, kPawn);
  const Bitboard all = s.own | s.enemy;
  s.defended = s.own & pawn_attack_set(colour, s.own);
  const Bitboard own_files = files_with(s.own);
  for (int file = 0; file < 8; ++file)
    if ((own_files & file_mask(file)) && !(own_files & adjacent_files(file))) s.isolated |= s.own & file_mask(file);
  for (Bitboard pawns = s.own; pawns;) {
    const int square = pop_lowest_square(pawns);
    if (!(all & file_ahead(colour, square))) s.open |= square_bit(square);
    if (is_passed(colour, square, s.own, s.enemy)) s.passed |= square_bit(square);
  }
  return s;
}

}  // namespace

bool is_supported_pawn(const Position& pos, int square, int colour) {
  const Bitboard own = pos.bitboard(colour, kPawn);
  const Bitboard beside = adjacent_files(file_of(square)) & rank_mask(rank_of(square));
  // Pawns on the squares from which an own pawn captures onto `square` defend it; a pawn beside it
  // on the same rank supports it too.
  return (kBoardTables.pawn_attacks[1 - colour][square] & own) || (beside & own);
}

bool is_outside_passer(const Position& pos, int square, int colour) {
  const Bitboard own = pos.bitboard(colour, kPawn);
  const Bitboard enemy = pos.bitboard(1 - colour, kPawn);
  if (count_bits(own) == 1) return false;
  const int file = file_of(square);
  // From file d onward, a passer is outside when no enemy pawn stands from the file to its left
  // through h and no own pawn lies to its right. Example: an own pawn on g with enemy pawns only
  // on a..e and none of its own on h. The second test mirrors this toward the a-file.
  if (file >= 3 && !(enemy & files_from(file - 1)) && (file == 7 || !(own & files_from(file + 1)))) return true;
  return file <= 4 && !(enemy & files_up_to(file + 1)) && (file == 0 || !(own & files_up_to(file - 1)));
}

PawnHashEntry compute_pawn_entry(const Position& pos, int lockedPawnSide) {
  // A fresh entry, so every shelter field starts at the not-computed marker.
  PawnHashEntry entry;
  entry.key = pos.pawn_key;
  ColourResult results[2];
  for (int colour = 0; colour < 2; ++colour) {
    PawnSets sets = pawn_sets(pos, colour);
    results[colour] = evaluate_colour(pos, colour, sets, entry);
    entry.passed_pawns |= sets.passed;
    entry.weak_pawns |= sets.backward | sets.isolated;
  }
  if (lockedPawnSide != kNoLockedPawnSide) {
    // White pawns shifted one rank forward that land on black pawns: each head-to-head pair counts
    // once and is charged only to the locked side.
    const int pairs = count_bits(pawns_forward(kWhite, pos.bitboard(kWhite, kPawn)) & pos.bitboard(kBlack, kPawn));
    results[lockedPawnSide].score.add(-kLockedPairPenalty * pairs);
  }
  // Differences are narrowed to the 16 bits the entry stores.
  entry.opening = static_cast<int16_t>(results[kWhite].score.opening - results[kBlack].score.opening);
  entry.endgame = static_cast<int16_t>(results[kWhite].score.endgame - results[kBlack].score.endgame);
  entry.passer_opening = static_cast<int16_t>(results[kWhite].passers.opening - results[kBlack].passers.opening);
  entry.passer_endgame = static_cast<int16_t>(results[kWhite].passers.endgame - results[kBlack].passers.endgame);
  return entry;
}

}  // namespace velmora
