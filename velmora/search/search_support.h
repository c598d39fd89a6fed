#pragma once
// Small pieces shared by the alpha-beta and quiescence searches: making a
// move on a thread context, the static evaluation from the side to move, the
// ply limit and the questions about material they ask.
#include "eval/evaluation.h"
#include "position/make_move.h"
#include "position/zobrist.h"
#include "search/root_searcher.h"
#include "search/thread_context.h"

namespace velmora {

// Plays `move` for the node's side and fills the child node. A child that
// will probe the transposition table has its bucket fetched meanwhile, and
// so has a new pawn structure its pawn-table slot for the evaluation.
inline SearchNode& make_child(ThreadContext& context, SearchNode& node, Move move, bool probesTable = false) {
  make_for_side(context.board, node.side, move, node.castling);
  if (probesTable) context.searcher->table().prefetch(context.board.key);
  if (is_pawn_like(move) || move_captured(move) == kPawn) context.pawn_table.prefetch(context.board.pawn_key);
  ++context.statistics.nodes;
  SearchNode& child = context.nodes[node.ply + 1];
  child_node(child, node, move, context.board);
  return child;
}

// Starts loading the table bucket of the node's next move while the current
// one is searched, when the ordering has already fixed that move and it is a
// plain piece move (its key is then the node's with the piece moved). A
// guess that turns out wrong only costs the fetch.
inline void prefetch_next_sibling(const ThreadContext& context, const SearchNode& node) {
  const int next = node.current_move_index + 1;
  if (next >= node.ordered_count) return;
  const Move move = node.moves.moves[next];
  const int type = move_type(move);
  const int captured = move_captured(move);
  if (type < kPawnMove || type > kKingMove || captured > kQueen) return;
  const int side = node.side;
  const int to = move_to(move);
  const auto& piece = kZobrist.piece;
  context.searcher->table().prefetch(node.key ^ kZobrist.side ^ piece[side][type][move_from(move)] ^
                                     piece[side][type][to] ^ piece[1 - side][captured][to]);
}

inline void unmake_child(ThreadContext& context, SearchNode& node, Move move) {
  unmake_for_side(context.board, node.side, move, node.castling);
}

// The static evaluation for the side to move, window in that frame.
inline int static_score(ThreadContext& context, const SearchNode& node, int alpha, int beta) {
  return evaluate_for_side_to_move(node, alpha, beta, context.board, context.evaluation);
}

inline bool at_ply_limit(const ThreadContext& context, const SearchNode& node) {
  const EngineSettings& settings = context.searcher->settings();
  return node.ply >= std::min(settings.max_depth, context.iteration_count + settings.selectivity) ||
         node.ply >= kMaxPly;
}

inline bool has_pieces(const Position& pos) { return pos.piece_count(kWhite) + pos.piece_count(kBlack) > 0; }

// Legal moves when in check: the king moves first, the other evasions only
// when the king cannot move. Returns their number.
inline int count_evasions(const ThreadContext& context, const SearchNode& node, MoveList& scratch) {
  scratch.clear();
  if (generate_king_moves(context.board, node.side, node.check, true, scratch) > 0) return scratch.count;
  generate(context.board, node.side, node.check, node.castling, en_passant_square(node), true, scratch);
  return scratch.count;
}

}  // namespace velmora
