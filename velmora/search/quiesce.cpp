// The quiescence search: captures and promotions sorted by a material key,
// checking moves on its first ply, and full evasions for a check received
// right after a quiescence move.
#include <algorithm>

#include "position/board_tables.h"
#include "position/score.h"
#include "search/alpha_beta.h"
#include "search/search_support.h"
#include "search/see.h"

namespace velmora {
namespace {

constexpr int kFirstQuiescencePly = -100;
constexpr int kReplyToFirstQuiescencePly = -101;
constexpr int kNoKey = -1;

// The sort key of a capture or promotion, or kNoKey when it is not tried.
int capture_key(const Position& pos, Move move, int side) {
  const int type = move_type(move);
  if (is_promotion(move) && type != kPromoteQueen) return kNoKey;
  const int moving = moving_value(move);
  const int captured = kPieceValue[move_captured(move)];
  const int mover = is_pawn_like(move) ? kPawn : type;
  const bool bishopTakesKnight = type == kBishopMove && move_captured(move) == kKnight;
  if (is_capture(move) && move_captured(move) < mover && type != kEnPassant && !bishopTakesKnight &&
      see(pos, move, side) < 0) {
    return kNoKey;
  }
  const int promotion = type == kPromoteQueen ? kPieceValue[kQueen] - kPieceValue[kPawn] : 0;
  return 100 * (captured + promotion) - moving + 935;
}

// What the checking-move tests ask about one node, computed once for all
// its quiet moves.
struct CheckTargets {
  int enemy_king = kNoSquare;
  Occupancy occ{};
  Bitboard king_lines = 0;  // the enemy king's queen reach: the first piece on each line
  Bitboard diagonal = 0;    // own bishops and queens
  Bitboard straight = 0;    // own rooks and queens
  Bitboard uncovered_before = 0;
};

Bitboard slider_checkers(const CheckTargets& t, const Occupancy& occ) {
  return (bishop_attacks(t.enemy_king, occ) & t.diagonal) | (rook_attacks(t.enemy_king, occ) & t.straight);
}

CheckTargets check_targets(const Position& pos, int side) {
  CheckTargets t;
  t.enemy_king = pos.king_square[1 - side];
  if (t.enemy_king == kNoSquare) return t;
  t.occ = occupancy_of(pos);
  t.king_lines = queen_attacks(t.enemy_king, t.occ);
  t.diagonal = pos.bitboard(side, kBishop) | pos.bitboard(side, kQueen);
  t.straight = pos.bitboard(side, kRook) | pos.bitboard(side, kQueen);
  t.uncovered_before = slider_checkers(t, t.occ);
  return t;
}

// A quiet move that gives check: a knight to a checking square, a bishop,
// rook or queen to a square from which it checks along its lines, safe from
// enemy pawns and not losing material; or any move that uncovers a check.
bool is_checking_move(const Position& pos, const CheckTargets& t, Move move, int side) {
  if (t.enemy_king == kNoSquare || !has_squares(move)) return false;
  const int to = move_to(move);
  const int type = move_type(move);
  bool direct = false;
  if (type == kKnightMove) {
    direct = (kBoardTables.knight_attacks[to] & square_bit(t.enemy_king)) != 0;
  } else if (type == kBishopMove || type == kRookMove || type == kQueenMove) {
    // Off the king's lines of the piece's kind it cannot check from there.
    const int direction = kBoardTables.direction[to][t.enemy_king];
    const bool straight = direction < 4;
    const bool aligned = direction != kNoDirection && (type == kQueenMove || straight == (type == kRookMove));
    if (aligned) {
      Occupancy after = t.occ;
      after.toggle(move_from(move));  // the piece leaves its square
      const Bitboard reach = type == kBishopMove ? bishop_attacks(to, after)
                             : type == kRookMove ? rook_attacks(to, after)
                                                 : queen_attacks(to, after);
      direct = (reach & square_bit(t.enemy_king)) != 0;
    }
  }
  if (!direct) return false;
  const bool pawnGuarded = (kBoardTables.pawn_attacks[side][to] & pos.bitboard(1 - side, kPawn)) != 0;
  return !pawnGuarded && see(pos, move, side) >= 0;
}

// Taking the piece away from its square opens a line from an own bishop,
// rook or queen to the enemy king.
bool uncovers_check(const CheckTargets& t, Move move) {
  if (t.enemy_king == kNoSquare || !has_squares(move)) return false;
  const int from = move_from(move);
  // Only the first piece on a line from the king can open that line.
  if (!(t.king_lines & square_bit(from))) return false;
  const int to = move_to(move);
  Occupancy after = t.occ;
  after.toggle(from);
  if (!(t.occ.all & square_bit(to))) after.toggle(to);
  const Bitboard uncovered = slider_checkers(t, after) & ~t.uncovered_before & ~square_bit(from) & ~square_bit(to);
  return uncovered != 0;
}

struct KeyedMove {
  Move move;
  int key;
};

// Highest key first, equal keys in list order. The lists are short, and an
// insertion sort needs no buffer.
void sort_by_key(KeyedMove* moves, int count) {
  for (int i = 1; i < count; ++i) {
    const KeyedMove moving = moves[i];
    int j = i;
    for (; j > 0 && moves[j - 1].key < moving.key; --j) moves[j] = moves[j - 1];
    moves[j] = moving;
  }
}

// Orders the node's moves for the quiescence search: keyed captures and
// promotions by decreasing key, then (with checks) the checking moves.
int order_quiescence_moves(const ThreadContext& context, SearchNode& node, bool withChecks) {
  const Position& pos = context.board;
  MoveList& list = node.moves;
  KeyedMove keyed[MoveList::kCapacity];
  int keyedCount = 0;
  Move checks[MoveList::kCapacity];
  int checkCount = 0;
  for (Move move : list) {
    if (is_capture_or_promotion(move)) {
      const int key = capture_key(pos, move, node.side);
      if (key != kNoKey) keyed[keyedCount++] = {move, key};
    }
  }
  if (withChecks) {
    const CheckTargets targets = check_targets(pos, node.side);
    // Direct checks first, then the uncovered ones that are not direct.
    bool direct[MoveList::kCapacity];
    for (int i = 0; i < list.count; ++i) {
      const Move move = list.moves[i];
      direct[i] = !is_capture_or_promotion(move) && is_checking_move(pos, targets, move, node.side);
      if (direct[i]) checks[checkCount++] = move;
    }
    for (int i = 0; i < list.count; ++i) {
      const Move move = list.moves[i];
      if (!is_capture_or_promotion(move) && !direct[i] && uncovers_check(targets, move)) checks[checkCount++] = move;
    }
  }
  sort_by_key(keyed, keyedCount);
  list.clear();
  for (int i = 0; i < keyedCount; ++i) list.add(keyed[i].move);
  for (int i = 0; i < checkCount; ++i) list.add(checks[i]);
  return list.count;
}

// After a check by the last move: the checker can simply be taken.
bool check_answered_by_capture(const ThreadContext& context, const SearchNode& node) {
  const Position& pos = context.board;
  if (node.check.double_check() || is_capture(node.last_move)) return false;
  const int checker = node.check.first;
  return attacked_by(node.side, checker, pos) && !attacked_by(1 - node.side, checker, pos);
}

}  // namespace

int Quiesce(ThreadContext& context, SearchNode& node, int alpha, int beta, int qmark, PrincipalVariation& pv,
            int kind) {
  RootSearcher& searcher = *context.searcher;
  const EngineSettings& settings = searcher.settings();
  Position& pos = context.board;
  const bool inCheck = node.check.in_check();
  pv.clear();

  if (inCheck && node.generation_stage == 0 && count_evasions(context, node, node.moves) == 0) return -kMateScore;
  if (at_ply_limit(context, node)) return static_score(context, node, alpha, beta);
  if (searcher.StopCheck(context)) return kNoScore;

  bool fullEvasions = false;
  if (qmark == kReplyToFirstQuiescencePly && settings.checks_in_quiescence && pos.phase >= 37 && inCheck) {
    fullEvasions = !check_answered_by_capture(context, node);
  }

  int best = kNoScore;
  if (fullEvasions) {
    generate(pos, node.side, node.check, node.castling, en_passant_square(node), true, node.moves);
    node.current_move_index = -1;
    node.ordered_count = 0;
    node.heuristic_index = -1;
  } else {
    best = static_score(context, node, alpha, beta);
    if (best >= beta) return best;
    if (best > alpha) alpha = best;
    const bool withChecks = qmark == kFirstQuiescencePly && settings.checks_in_quiescence && pos.phase > 36;
    generate(pos, node.side, node.check, node.castling, en_passant_square(node), withChecks, node.moves);
    order_quiescence_moves(context, node, withChecks);
    node.current_move_index = -1;
  }
  node.generation_stage = 1;

  int tried = 0;
  PrincipalVariation childPv;
  for (;;) {
    Move move;
    if (fullEvasions) {
      move = next_move(node, context.ordering, pos, kEmptyMove, false);
    } else {
      ++node.current_move_index;
      move = node.current_move_index < node.moves.count ? node.moves.moves[node.current_move_index] : kEmptyMove;
    }
    if (move == kEmptyMove) break;
    SearchNode& child = make_child(context, node, move);
    const int result =
        negate_score(Quiesce(context, child, negate_score(beta), negate_score(alpha), qmark - 1, childPv, -kind));
    unmake_child(context, node, move);
    if (context.stop) return kNoScore;
    ++tried;
    if (kind == kProbeNode) kind = kCutNode;
    if (best == kNoScore || result > best) {
      best = result;
      pv.set(move, childPv);
    }
    if (result > alpha) alpha = result;
    if (alpha >= beta) {
      ++context.statistics.quiesce_fail_highs;
      if (tried == 1) ++context.statistics.quiesce_fail_highs_first_move;
      break;
    }
  }
  return best;
}

}  // namespace velmora
