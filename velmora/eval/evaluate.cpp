/*
 * Runs the static evaluation as a fixed series of steps on one Evaluation object that holds the
 * running score S in white's frame. A king-pawn-king ending is answered from the KPK table.
 * Otherwise the steps add the incremental material and piece-square sums, then the pawn-hash terms
 * with a passed-pawn estimate P, then the scaled king dangers. lazy_result may stop there; if it
 * does not, finish adds the piece terms, replaces P with the exact passed-pawn value and applies
 * the drawish scale. entry is set in add_pawn_structure, and every later step reads it.
 */
#include "eval/evaluation.h"

#include <cstdlib>

#include "eval/board_geometry.h"
#include "eval/drawish_scale.h"
#include "eval/kpk.h"
#include "eval/material.h"
#include "eval/pawn_terms.h"
#include "eval/phase_score.h"
#include "eval/piece_terms.h"
#include "eval/square_rule.h"

namespace velmora {
namespace {

constexpr int kLazyMargin = 100;
constexpr int kPasserLazyLimit = 150;
constexpr int kKingSafetyMaterial = 1870;
constexpr int kLazyCheckSampling = 100;

// The case kpk_score handles: both piece counts are zero and exactly one pawn is on the board.
bool king_pawn_king(const Position& pos) {
  return pos.piece_count(kWhite) + pos.piece_count(kBlack) == 0 &&
         pos.count(kWhite, kPawn) + pos.count(kBlack, kPawn) == 1;
}

// Step 9: the dangers to both kings, each scaled by the attacking material.
struct KingDangers {
  int white = 0;
  int black = 0;
};

KingDangers scaled_king_dangers(const Position& pos, const CastlingRights& castling, PawnHashEntry& entry,
                                EvaluationContext& context) {
  const bool queens = pos.count(kWhite, kQueen) + pos.count(kBlack, kQueen) > 0;
  const bool material = pos.material[kWhite] >= kKingSafetyMaterial && pos.material[kBlack] >= kKingSafetyMaterial;
  const bool middlegame = !is_endgame_phase(pos.phase);
  // The booleans add up as 0 or 1 each, so at least two of the three conditions must hold;
  // otherwise both dangers are zero.
  if (queens + material + middlegame < 2) return {};
  const int white = king_danger(pos, kWhite, castling, entry, context);
  const int black = king_danger(pos, kBlack, castling, entry, context);
  // Each danger is weighted by the attacker's queens times 3 plus its piece count, over 9. For
  // example, a danger of 90 against a side with 1 queen and a piece count of 4 becomes 90 * 7 / 9
  // = 70.
  return {white * (3 * pos.count(kBlack, kQueen) + pos.piece_count(kBlack)) / 9,
          black * (3 * pos.count(kWhite, kQueen) + pos.piece_count(kWhite)) / 9};
}

// Step 12: the king-aware value of each passed pawn, in place of the estimate.
int passed_pawn_terms(const Position& pos, int sideToMove, const PawnHashEntry& entry) {
  int score = 0;
  for (int colour = 0; colour < 2; ++colour) {
    // The flag starts at zero for each colour and is passed by reference to passer_value for each
    // passer of that colour.
    uint8_t flag = 0;
    for (Bitboard passers = entry.passed_pawns & pos.bitboard(colour, kPawn); passers;) {
      const int value = passer_value(pos, pop_lowest_square(passers), colour, sideToMove, flag, entry);
      score += colour == kWhite ? value : -value;
    }
  }
  return score;
}

struct Evaluation {
  Evaluation(const SearchNode& n, const Position& p, EvaluationContext& c, int a, int b)
      : node(n), pos(p), context(c), alpha(a), beta(b) {}

  const SearchNode& node;
  const Position& pos;
  EvaluationContext& context;
  int alpha;
  int beta;
  int score = 0;                 // S, white's point of view
  int passer_estimate = 0;       // P
  bool passers_done = false;
  // Set in lazy_result even when no early exit is taken, so that finish then uses the passer race.
  bool unstoppable_passer = false;  // either flag of the lazy exit
  // Null until add_pawn_structure runs.
  PawnHashEntry* entry = nullptr;
  KingDangers dangers{};

  int run();
  void add_incremental_terms();
  void add_pawn_structure();
  int lazy_result();
  void verify_lazy_result(int lazyResult);
  int finish();
};

void Evaluation::add_incremental_terms() {
  const int material = material_balance(pos);
  // Material goes into both the opening and the endgame sum before the phase picks one of them.
  int opening = pos.psq_opening + material;
  int endgame = pos.psq_endgame + material;
  opening += king_attack_pattern(pos, context.root_side);
  opening += trapped_bishops(pos, context.root_side);
  const int pair = bishop_pair(pos);
  opening += pair;
  endgame += pair;
  // The phase picks one of the two sums; only the pawn terms are blended.
  score = is_endgame_phase(pos.phase) ? endgame : opening;
}

void Evaluation::add_pawn_structure() {
  bool computed = false;
  // computed is set when the entry had to be filled afresh, which is counted as a miss.
  entry = &probe_pawn_hash(context, pos, computed);
  ++context.statistics->pawn_hash_probes;
  if (computed) ++context.statistics->pawn_hash_misses;
  score += taper(entry->opening, entry->endgame, pos.phase);
  // P is taken out again later, when the exact passed-pawn terms replace it.
  passer_estimate = is_endgame_phase(pos.phase) ? entry->passer_endgame : entry->passer_opening;
  score += passer_estimate;
}

// Returns the lazy score, or kNoScore to go on with the full evaluation.
// The passed-pawn tests compare the side-to-move score with the bounds as
// given, in white's frame, for both colours.
int Evaluation::lazy_result() {
  const int stm = node.side;
  const int opponent = 1 - stm;
  // For example, black to move with S = 120 gives score_rel = -120.
  const int score_rel = stm == kWhite ? score : -score;
  const int passer_rel = stm == kWhite ? passer_estimate : -passer_estimate;
  bool unstoppable_stm = false;
  bool unstoppable_opp = false;
  // The unstoppable-passer tests run only when fewer than four pieces are on the board in total.
  if (pos.piece_count(kWhite) + pos.piece_count(kBlack) < 4) {
    unstoppable_stm = unstoppable(pos, stm, entry->passed_pawns & pos.bitboard(stm, kPawn));
    unstoppable_opp = unstoppable(pos, opponent, entry->passed_pawns & pos.bitboard(opponent, kPawn));
  }
  unstoppable_passer = unstoppable_stm || unstoppable_opp;
  // For example, passer_rel = -160 is at least 150 in size, so the race is computed.
  if (std::abs(passer_rel) >= kPasserLazyLimit || (unstoppable_stm && !(score_rel - kLazyMargin > beta)) ||
      (unstoppable_opp && !(score_rel + kLazyMargin < alpha))) {
    // The race value replaces the estimate P, which was already added.
    score += passer_race(pos, stm, node.check.in_check(), *entry) - passer_estimate;
    passers_done = true;
  }
  // An early exit is taken only when the drawish scale cannot pull the score back across the
  // bound. For example, with alpha = 0, S = -250 and black's scale at 100, the result is -150.
  if (score + kLazyMargin < alpha) {
    if (score > 0 || drawish_scale(pos, kBlack) == 100) return score + kLazyMargin;
  } else if (score - kLazyMargin > beta) {
    if (score < 0 || drawish_scale(pos, kWhite) == 100) return score - kLazyMargin;
  }
  return kNoScore;
}

// One position in a hundred (by key) is evaluated again in full to count how
// often the lazy exit answers on the wrong side of the window.
void Evaluation::verify_lazy_result(int lazyResult) {
  if (!context.check_lazy_eval || (alpha == -kInfinity && beta == kInfinity)) return;
  // The position key picks the sample, so the same positions are always checked.
  if (pos.key % kLazyCheckSampling != 0) return;
  ++context.statistics->lazy_eval_checks;
  // The nested call has a full window, so its own check returns at once and the recursion stops.
  const int full = evaluate(node, -kInfinity, kInfinity, pos, context);
  // An error is counted when the full score and the lazy score fall on different sides of a bound.
  if ((full < beta && lazyResult >= beta) || (full > alpha && lazyResult <= alpha))
    ++context.statistics->lazy_eval_errors;
}

int Evaluation::finish() {
  ++context.statistics->evaluations;
  // The piece terms receive the king dangers computed before the lazy test.
  score += piece_terms(pos, *entry, node.castling, dangers.white, dangers.black, context);
  if (!passers_done) {
    // When lazy_result found an unstoppable passer without exiting, the race is used in place of
    // the per-passer terms.
    if (unstoppable_passer)
      score += passer_race(pos, node.side, node.check.in_check(), *entry) - passer_estimate;
    else
      score += passed_pawn_terms(pos, node.side, *entry) - passer_estimate;
  }
  // The sign of S picks the side ahead; a score of 0 is scaled for black and stays 0.
  return scale_score(score, drawish_scale(pos, score <= 0 ? kBlack : kWhite));
}

int Evaluation::run() {
  // Returns before entry is set, so no later step may run in this case.
  if (king_pawn_king(pos)) return kpk_score(node, pos);
  add_incremental_terms();
  add_pawn_structure();
  dangers = scaled_king_dangers(pos, node.castling, *entry, context);
  score += dangers.black - dangers.white;
  const int lazy = lazy_result();
  if (lazy != kNoScore) {
    verify_lazy_result(lazy);
    return lazy;
  }
  return finish();
}

}  // namespace

int evaluate(const SearchNode& node, int alpha, int beta, const Position& pos, EvaluationContext& context) {
  Evaluation evaluation(node, pos, context, alpha, beta);
  return evaluation.run();
}

std::string phase_text(int phase) {
  return std::to_string(phase) + "%" + (is_endgame_phase(phase) ? "(Endgame)" : "");
}

}  // namespace velmora
