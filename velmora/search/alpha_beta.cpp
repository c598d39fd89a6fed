/*
 * Searches one node with principal-variation alpha-beta and returns its score from the side to
 * move. It returns kNoScore once a stop is seen. The node first tries to end early through the
 * rules of the game, the transposition table and the tablebases. It then sets its depth from
 * extensions, null-move pruning and several reductions, and searches its moves with a null window
 * after the first. Child scores come back through negate_score, so mate distances shift one ply
 * per level. Node kinds are passed negated to children. A probe node becomes a cut node after its
 * first move. Depth that runs out hands the node to Quiesce.
 */
#include "search/alpha_beta.h"

#include <algorithm>

#include "position/board_tables.h"
#include "position/score.h"
#include "search/search_support.h"
#include "search/see.h"

namespace velmora {
namespace {

constexpr int kCutAtOnce = 1000000;      // a table entry that settles the node at any depth
// An entry with no usable bound gets this depth, which is below any search depth, so the depth
// cutoff never fires for it.
constexpr int kNoUsableDepth = -1000000;
// Tablebase scores are stored as exact at this depth, and probe_table treats exact entries of this
// depth as settled at once.
constexpr int kTablebaseDepth = 100;

bool pawn_to_second_or_seventh(Move move) {
  // Only plain pawn moves count; ranks 1 and 6 are the last step before promotion for black and
  // white.
  if (move_type(move) != kPawnMove) return false;
  const int rank = rank_of(move_to(move));
  return rank == 1 || rank == 6;
}

// Only kings, or kings with a single minor piece, or a knight against a bishop.
bool is_material_draw(const Position& pos) {
  // Any pawn on the board rules out a material draw.
  if (pos.count(kWhite, kPawn) + pos.count(kBlack, kPawn) > 0) return false;
  const int white = pos.piece_count(kWhite);
  const int black = pos.piece_count(kBlack);
  const auto minors = [&](int side) { return pos.count(side, kKnight) + pos.count(side, kBishop); };
  if (white + black == 0) return true;
  // A lone piece draws only when it is a knight or a bishop.
  if (white + black == 1) return minors(kWhite) + minors(kBlack) == 1;
  // With one piece each, only a knight against a bishop is drawn; two bishops or two knights are
  // not.
  if (white == 1 && black == 1) {
    return (pos.count(kWhite, kKnight) == 1 && pos.count(kBlack, kBishop) == 1) ||
           (pos.count(kWhite, kBishop) == 1 && pos.count(kBlack, kKnight) == 1);
  }
  return false;
}

struct TableAnswer {
  Move move = kEmptyMove;
  bool mate_threat = false;
  int score = kNoScore;
  int usable_depth = kNoUsableDepth;
  bool cut_at_once = false;
};

TableAnswer probe_table(ThreadContext& context, const SearchNode& node, int alpha, int beta) {
  TableAnswer answer;
  ++context.statistics.table_probes;
  const TTProbe probe = context.searcher->table().probe(node.key);
  if (!probe.hit) return answer;
  ++context.statistics.table_hits;
  answer.move = probe.move;
  answer.mate_threat = probe.mate_threat;
  const int score = probe.score;
  // An entry without a score still supplies its move and mate-threat flag.
  if (score == kNoScore) return answer;
  answer.score = score;
  // A mate score is final whatever the depth: a mate at or above beta proves a cutoff unless it is
  // an upper bound, and being mated at or below alpha proves a fail-low unless it is a lower
  // bound.
  const bool settled = (probe.bound == kExactBound && probe.depth == kTablebaseDepth) ||
                       (score >= kMateThreshold && score <= kMateScore && probe.bound != kUpperBound && score >= beta) ||
                       (score >= -kMateScore && score <= -kMateThreshold && probe.bound != kLowerBound && score <= alpha);
  if (settled) {
    answer.cut_at_once = true;
    answer.usable_depth = kCutAtOnce;
  } else if (probe.bound == kExactBound || (probe.bound == kUpperBound && score <= alpha) ||
             (probe.bound == kLowerBound && score >= beta)) {
    // Other entries are usable only when their bound proves the result for this window; the depth
    // then decides at step 5.
    answer.usable_depth = probe.depth;
  }
  return answer;
}

int men_on_board(const Position& pos) {
  // The two kings are counted as two men.
  return 2 + pos.count(kWhite, kPawn) + pos.count(kBlack, kPawn) + pos.piece_count(kWhite) + pos.piece_count(kBlack);
}

bool try_tablebases(ThreadContext& context, const SearchNode& node, int depth, int& score) {
  RootSearcher& searcher = *context.searcher;
  const Position& pos = context.board;
  const int men = men_on_board(pos);
  // Probing is skipped at a phase of 37 or more and beyond the men the tables hold.
  if (pos.phase >= 37 || men > searcher.tablebases().max_men()) return false;
  // With 5 or more men, a node at ply 4 or deeper probes only when more than 3 plies remain.
  if (!(men < 5 || node.ply < 4 || depth > 3)) return false;
  // From ply 3 on, a static score that lies clearly outside ±325 skips the probe.
  if (node.ply >= 3 && std::abs(static_score(context, node, -325, 325)) >= 325) return false;
  const int probed = searcher.tablebases().tb_probe(pos, node.side, en_passant_square(node),
                                                     searcher.thread_count() >= 2);
  if (probed == kNoScore) return false;
  ++context.statistics.tablebase_hits;
  ++context.tablebase_hits;
  // Stored as exact at kTablebaseDepth, so later probes of this key end at once.
  searcher.table().store(node.key, probed, kExactBound, kEmptyMove, kTablebaseDepth, false,
                         searcher.thread_count() >= 2);
  score = probed;
  return true;
}

// The side to move is unlikely to be in zugzwang: two pawns or more, one of
// them free to step forward safely, and a safe square next to its king.
bool unlikely_zugzwang(const Position& pos, int side) {
  // With fewer than two pawns the side is not treated as safe from zugzwang.
  if (pos.count(side, kPawn) < 2) return false;
  const int opponent = 1 - side;
  const Occupancy occ = occupancy_of(pos);
  bool pawnCanStep = false;
  for (Bitboard pawns = pos.bitboard(side, kPawn); pawns && !pawnCanStep;) {
    const int square = pop_lowest_square(pawns);
    const int ahead = side == kWhite ? square + 8 : square - 8;
    // A pawn on an edge rank or with its square ahead blocked cannot step.
    if (ahead < 0 || ahead > 63 || pos.board[ahead] != 0) continue;
    pawnCanStep = !attacked_by(opponent, ahead, pos, occ);
  }
  if (!pawnCanStep) return false;
  const int king = pos.king_square[side];
  if (king == kNoSquare) return false;
  for (Bitboard around = kBoardTables.king_attacks[king] & ~pos.occupancy[side]; around;) {
    // One unattacked square next to the king is enough.
    if (!attacked_by(opponent, pop_lowest_square(around), pos, occ)) return true;
  }
  return false;
}

bool null_move_allowed(const ThreadContext& context, const SearchNode& node, int newDepth, int beta, int kind,
                       bool nullAllowed) {
  const EngineSettings& settings = context.searcher->settings();
  const Position& pos = context.board;
  if (newDepth <= 1 || !nullAllowed || !settings.null_move || node.check.in_check()) return false;
  // A node reached by an empty move never plays another one, so two null moves never follow each
  // other.
  if (node.ply > 0 && is_empty_move(node.last_move) && node.parent) return false;
  // High or unbounded beta windows and PV nodes never try a null move.
  if (beta >= 500 || beta == kInfinity || kind == kPvNode) return false;
  const bool bothHaveMaterial = pos.material[kWhite] > 0 && pos.material[kBlack] > 0;
  // When both sides have pieces, the null move is allowed if the mover has more than 325 material
  // or fewer than 5 plies remain. Otherwise only the zugzwang test can allow it.
  if (bothHaveMaterial && (pos.material[node.side] > 325 || newDepth < 5)) return true;
  return settings.zugzwang_heuristic && unlikely_zugzwang(pos, node.side);
}

// The extension of the node in plies, and its kind for the statistics.
int extension_of(ThreadContext& context, const SearchNode& node, bool mateThreat, ExtensionKind& kind) {
  const EngineSettings& settings = context.searcher->settings();
  Position& pos = context.board;
  const SearchNode* parent = node.parent;
  const Move last = node.last_move;
  kind = kNoExtension;
  // The first matching rule decides, so each node gets at most one extension.
  if (node.check.in_check() && settings.check_extension && has_pieces(pos)) {
    kind = kCheckExtension;
    return 1;
  }
  if (mateThreat && settings.mate_threat_extension) {
    kind = kMateThreatExtension;
    return 1;
  }
  if (parent && parent->check.in_check()) {
    if (parent->moves.count == 1 && settings.single_reply_extension) {
      kind = kOneMoveExtension;
      return 1;
    }
    // The two-reply extension applies only when the checking move was a queen move, neither reply
    // is a capture, and the side in check still has pieces.
    if (settings.two_replies_extension && parent->moves.count == 2 && parent->parent &&
        move_type(parent->last_move) == kQueenMove && !is_capture(parent->moves.moves[0]) &&
        !is_capture(parent->moves.moves[1]) && pos.piece_count(parent->side) > 0) {
      kind = kTwoMovesExtension;
      return 1;
    }
  }
  if (parent && pawn_to_second_or_seventh(last) && settings.seventh_rank_extension) {
    // The exchange value is that of the push, seen from the position before it.
    unmake_for_side(pos, parent->side, last, parent->castling);
    const int value = see(pos, last, parent->side);
    make_for_side(pos, parent->side, last, parent->castling);
    if (value >= 0) {
      kind = kSeventhRankExtension;
      return 1;
    }
  }
  // A capture that removed the last knight, bishop, rook or queen leaves a pawn ending, which gets
  // three plies.
  if (move_captured(last) >= kKnight && move_captured(last) <= kQueen && !has_pieces(pos) &&
      settings.pawn_endgame_extension) {
    kind = kPawnEndgameExtension;
    return 3;
  }
  // A recapture is extended only when both captures came from the ordered stages and not from the
  // unordered rest.
  if (parent && node.ply > 1 && settings.recapture_extension && is_capture(last) && is_capture(parent->last_move) &&
      has_squares(parent->last_move) && move_to(last) == move_to(parent->last_move) &&
      !context.from_unordered_rest[node.ply] && !context.from_unordered_rest[node.ply - 1]) {
    kind = kRecaptureExtension;
    return 1;
  }
  return 0;
}

// The lowest-numbered queen of the side to move is attacked.
bool queen_attacked(const Position& pos, int side) {
  const Bitboard queens = pos.bitboard(side, kQueen);
  return queens && attacked_by(1 - side, lowest_square(queens), pos);
}

bool opponent_pawn_on_its_seventh(const Position& pos, int side) {
  const int opponent = 1 - side;
  const Bitboard seventh = opponent == kWhite ? 0x00FF000000000000ULL : 0x000000000000FF00ULL;
  return (pos.bitboard(opponent, kPawn) & seventh) != 0;
}

}  // namespace

int AlphaBeta(ThreadContext& context, SearchNode& node, int alpha, int beta, int depth, PrincipalVariation& pv,
              bool nullAllowed, int kind) {
  RootSearcher& searcher = *context.searcher;
  const EngineSettings& settings = searcher.settings();
  Position& pos = context.board;
  const bool severalThreads = searcher.thread_count() >= 2;
  const bool inCheck = node.check.in_check();
  pv.clear();
  // Sensitive nodes are spared every reduction below.
  bool sensitive = pawn_to_second_or_seventh(node.last_move) || inCheck;

  // Step 1. Mated, drawn by rule or material, or beyond the mate-distance floor.
  if (inCheck && node.generation_stage == 0 && count_evasions(context, node, node.moves) == 0) return -kMateScore;
  // A repetition needs at least four reversible plies.
  if (node.fifty >= 4 && is_repetition(node, context.game_keys)) return 0;
  if (node.fifty >= 100) return 0;
  if (is_material_draw(pos)) return 0;
  // Beta is at or below the floor, so returning the floor already meets beta.
  if (beta > -kInfinity && beta <= kMateDistanceFloor) return kMateDistanceFloor;

  // Step 2. Transposition table probe.
  const TableAnswer table = probe_table(context, node, alpha, beta);
  Move hashMove = table.move;
  // PV nodes still search, so that they build their principal variation.
  if (table.cut_at_once && kind != kPvNode) {
    ++context.statistics.table_cutoffs;
    return table.score;
  }
  if (table.mate_threat && settings.mate_threat_from_null_move) sensitive = true;

  // Step 3. Endgame tablebases.
  int tablebaseScore;
  if (try_tablebases(context, node, depth, tablebaseScore)) return tablebaseScore;

  // Step 4. Extensions, and the reduction of lines deeper than twice the iteration.
  ExtensionKind extensionKind;
  const int extension = extension_of(context, node, table.mate_threat, extensionKind);
  ++context.statistics.extensions[extensionKind];
  // For example, in iteration 4 every line from ply 8 on loses one ply unless it is sensitive.
  const bool deepReduction = node.ply >= 2 * context.iteration_count && !sensitive;
  int newDepth = depth + extension - (deepReduction ? 1 : 0);

  // Step 5. Table cutoff at the new depth, the ply limit, the stop check.
  if (table.usable_depth >= newDepth) {
    // The entry's bound proves the result and its depth reaches newDepth; settled entries always
    // qualify through kCutAtOnce.
    ++context.statistics.table_cutoffs;
    return table.score;
  }
  if (at_ply_limit(context, node)) return static_score(context, node, alpha, beta);
  // kNoScore passes through negate_score unchanged, so a stop travels up the whole stack.
  if (searcher.StopCheck(context)) return kNoScore;

  // Step 6. Null move, with mate-threat detection and verification.
  bool mateThreat = table.mate_threat;
  // Without a table score at or above beta, the static score must reach beta.
  const auto reachesBeta = [&] {
    const bool tableReaches = table.score != kNoScore && table.score >= beta;
    // A null-window static score tests only whether beta is reached.
    return tableReaches || static_score(context, node, beta - 1, beta) >= beta;
  };
  if (null_move_allowed(context, node, newDepth, beta, kind, nullAllowed) && reachesBeta()) {
    // The default reduction is 3 plies above depth 5 and 2 otherwise; newDepth 6 searches the null
    // child at 6 - 3 - 1 = 2.
    const int reduction =
        settings.null_move_reduction == -1 ? (newDepth > 5 ? 3 : 2) : settings.null_move_reduction;
    ++context.statistics.null_move_tries;
    SearchNode& child = make_child(context, node, kEmptyMove, true);
    PrincipalVariation childPv;
    const int result = negate_score(
        AlphaBeta(context, child, negate_score(beta), negate_score(beta) + 1, newDepth - reduction - 1, childPv, true,
                  -kind));
    unmake_child(context, node, kEmptyMove);
    if (context.stop) return kNoScore;
    if (result < beta) {
      // This value means the opponent mates at once after the pass. The grandchild returns
      // -kMateScore, the child sees kMateScore - 1, and this node sees -(kMateScore - 2).
      if (result == -(kMateScore - 2) && settings.mate_threat_from_null_move) {
        searcher.table().mark_mate_threat(node.key);
        mateThreat = true;
        // A detected threat extends the node by one ply when no other extension applied.
        if (extension == 0) newDepth = depth + 1;
      }
      // A null move that fails low by 200 or more marks the node sensitive, so it is not reduced.
      if (result <= alpha - 200) sensitive = true;
    } else {
      ++context.statistics.null_move_successes;
      searcher.table().store(node.key, result, kLowerBound, kEmptyMove, newDepth, mateThreat, severalThreads);
      bool refuted = false;
      // With little material the null result is verified by the node's own search, 5 plies
      // shallower and with null moves off; failing below beta discards it.
      if (settings.null_move_verification && depth > 5 && pos.material[node.side] <= 325) {
        PrincipalVariation verification;
        if (AlphaBeta(context, node, alpha, beta, depth - 5, verification, false, kind) < beta) {
          ++context.statistics.null_move_errors;
          refuted = true;
        }
        if (context.stop) return kNoScore;
      }
      if (!refuted && result != kNoScore) return result;
    }
  }

  // Step 7. History reduction of moves from the unordered rest that seldom cut.
  const bool reducible = kind != kPvNode && !sensitive && extension == 0 && !deepReduction;
  if (reducible && settings.history_pruning && newDepth >= settings.min_draft_history_pruning &&
      context.from_unordered_rest[node.ply] && node.parent) {
    const CFailHighManager& history = context.ordering.fail_high;
    const int tries = history.tries(node.last_move, node.parent->side);
    const int cutoffs = history.cutoffs(node.last_move, node.parent->side);
    // For example, 3 cutoffs in 40 tries gives 0.075; at or below the threshold the depth drops by
    // one.
    if (tries > 0 && static_cast<double>(cutoffs) / tries <= history.history_threshold()) {
      ++context.statistics.history_reductions;
      --newDepth;
    }
  }
  // Step 8. Minus-one reduction when the static score clears beta by a margin.
  if (kind != kPvNode && settings.minus_one_reduction && newDepth >= 1 && newDepth <= 3 && !sensitive &&
      !opponent_pawn_on_its_seventh(pos, node.side) && !(beta >= kMateThreshold && beta <= kMateScore) &&
      !queen_attacked(pos, node.side)) {
    // The margin is 100 at newDepth 1 or 2 and 150 at newDepth 3.
    const int margin = newDepth <= 2 ? 100 : 150;
    if (static_score(context, node, beta + margin - 1, beta + margin) >= beta + margin) {
      ++context.statistics.minus_one_reductions;
      --newDepth;
    }
  }
  // Step 9. Internal iterative deepening for a move to try first.
  if (kind != kCutNode && hashMove == kEmptyMove && settings.internal_iterative_deepening && newDepth > 2 &&
      depth > 2) {
    ++context.statistics.iid_searches;
    PrincipalVariation iidPv;
    AlphaBeta(context, node, alpha, beta, depth - 2, iidPv, true, kind);
    if (context.stop) return kNoScore;
    // The shallower search leaves its best move as the first in its variation; hashMove stays
    // empty if it found none.
    hashMove = iidPv.first();
  }
  // Step 10. Quiescence search once the depth is used up.
  if (newDepth < 1) return Quiesce(context, node, alpha, beta, -100, pv, kind);

  // Step 11. Move generation.
  generate(pos, node.side, node.check, node.castling, en_passant_square(node), true, node.moves);
  // Stage 2 marks a full legal list, and the ordering cursors restart so that next_move begins
  // with its first stage.
  node.generation_stage = 2;
  node.current_move_index = -1;
  node.ordered_count = 0;
  node.heuristic_index = -1;
  // With no legal move at this point the node scores as a draw.
  if (node.moves.count == 0) return 0;

  // Step 12. Move loop: principal variation search, null window after the first move.
  const int initialAlpha = alpha;
  const bool reverseRest = context.thread_number > 0 && kind == kCutNode;
  int best = kNoScore;
  Move bestMove = kEmptyMove;
  int tried = 0;
  PrincipalVariation childPv;
  for (Move move; (move = next_move(node, context.ordering, pos, hashMove, reverseRest)) != kEmptyMove;) {
    // The child reads this flag in its recapture extension and its history reduction.
    context.from_unordered_rest[node.ply + 1] = node.heuristic_index == MoveOrderingChain::kAllStagesAsked;
    SearchNode& child = make_child(context, node, move, true);
    prefetch_next_sibling(context, node);
    int result;
    // The first move, and every move in a null window, is searched with the full window.
    if (best == kNoScore || beta == alpha + 1) {
      result = negate_score(AlphaBeta(context, child, negate_score(beta), negate_score(alpha), newDepth - 1, childPv,
                                      true, -kind));
    } else {
      result = negate_score(AlphaBeta(context, child, negate_score(alpha) - 1, negate_score(alpha), newDepth - 1,
                                      childPv, true, kProbeNode));
      // A probe that lands inside the window is searched again as a PV node with the full window.
      if (result > alpha && result < beta && !context.stop) {
        result = negate_score(AlphaBeta(context, child, negate_score(beta), negate_score(alpha), newDepth - 1,
                                        childPv, true, kPvNode));
      }
    }
    unmake_child(context, node, move);
    if (context.stop) return kNoScore;
    ++tried;

    // Step 13. New best move; a cutoff counts its tries for the history.
    if (best == kNoScore || result > best) {
      best = result;
      bestMove = move;
      // The variation always holds the best move so far, even when it does not raise alpha.
      pv.set_single(move);
      if (result > alpha) {
        pv.set(move, childPv);
        if (result >= beta) {
          CFailHighManager& history = context.ordering.fail_high;
          // Each move searched before the cutoff is counted as a try, and the cutting move as a
          // try and a cutoff, for the history reduction's ratio.
          for (int i = 0; i < node.current_move_index; ++i) history.add_try(node.moves.moves[i], node.side);
          history.add_try(move, node.side);
          history.add_cutoff(move, node.side);
          ++context.statistics.fail_highs;
          if (tried == 1) ++context.statistics.fail_highs_first_move;
          context.statistics.cutoff_position_sum += tried;
          break;
        }
        alpha = result;
      }
    }
    // After its first move a probe node is searched on as a cut node.
    if (kind == kProbeNode) kind = kCutNode;
  }

  // Step 14. Table store and the ordering heuristics of a quiet cutoff.
  const int bound = best == kNoScore            ? kNoBound
                    : best >= beta              ? kLowerBound
                    : best > initialAlpha       ? kExactBound
                                                : kUpperBound;
  // For example, with initialAlpha 10 and beta 50: best 60 stores a lower bound, 30 an exact
  // score, and 5 an upper bound with no move.
  searcher.table().store(node.key, best, bound, bound == kUpperBound ? kEmptyMove : bestMove, newDepth, mateThreat,
                         severalThreads);
  // Only a quiet move that caused a cutoff updates the ordering heuristics.
  if (best >= beta && !is_capture_or_promotion(bestMove)) context.ordering.update(node, bestMove, newDepth, best);
  return best;
}

}  // namespace velmora
