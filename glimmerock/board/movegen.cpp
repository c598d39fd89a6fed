#include "board/attacks.h"
#include "board/board.h"

namespace glimmerock {
namespace {

constexpr int kPromotionTypes[4] = {kQueen, kRook, kBishop, kKnight};

int add_promotions(Move* moves, int n, int from, int to, int depth) {
  int types = depth > 0 ? 4 : 1;
  for (int i = 0; i < types; ++i) moves[n++] = encode_move(from, to, kPromotionTypes[i]);
  return n;
}

int pawn_moves(const PlyRecord& r, int square, int depth, Move* moves, int n) {
  int side = r.side;
  int rel = side > 0 ? rank_of(square) : 7 - rank_of(square);
  int ahead = square + side;
  if (rel == 6) {
    if (!r.board[ahead]) n = add_promotions(moves, n, square, ahead, depth);
    for (int diagonal : {ahead - 16, ahead + 16})
      if (on_board(diagonal) && r.board[diagonal] * side < 0) n = add_promotions(moves, n, square, diagonal, depth);
    return n;
  }
  if (rel == 4 && r.ep_file != kNoEnPassant) {
    int df = r.ep_file - file_of(square);
    if (df == 1 || df == -1) moves[n++] = encode_move(square, ahead + 16 * df);
  }
  if (depth > 0 && !r.board[ahead]) {
    moves[n++] = encode_move(square, ahead);
    if (rel == 1 && !r.board[ahead + side]) moves[n++] = encode_move(square, ahead + side);
  }
  return n;
}

int castling_moves(const PlyRecord& r, int king, Move* moves, int n) {
  int side = r.side;
  int king_side = side > 0 ? kWhiteKingSide : kBlackKingSide;
  int queen_side = side > 0 ? kWhiteQueenSide : kBlackQueenSide;
  auto free = [&](int s) { return !r.board[s] && !attacks_on(r, -side, s); };
  if ((r.castling & king_side) && free(king + 16) && free(king + 32))
    moves[n++] = encode_move(king, king + 32);
  if ((r.castling & queen_side) && !r.board[king - 48] && free(king - 16) && free(king - 32))
    moves[n++] = encode_move(king, king - 32);
  return n;
}

}  // namespace

int generate_moves(int ply, int depth, int margin, Move* moves) {
  const PlyRecord& r = g_stack[ply];
  int side = r.side;
  int own = colour_index(side), enemy = colour_index(-side);
  int n = 0;
  // A square adds at most 16 moves (or 12 promotions): stop before a list
  // could overflow; no position reachable in a game comes near.
  for (int square = 0; square < 128 && n <= kMaxMoves - 16; square = (square + 9) & ~8) {
    int piece = r.board[square];
    if (piece * side > 0) {
      if (type_of(piece) == kPawn)
        n = pawn_moves(r, square, depth, moves, n);
      else if (type_of(piece) == kKing && depth > 0 && !in_check(r, side))
        n = castling_moves(r, square, moves, n);
    }
    if (piece * side > 0 || (!piece && depth == 0)) continue;
    int t = dense(square);
    for (int i = 0; i < r.attack_count[own][t]; ++i) {
      int from = r.attackers[own][t][i];
      int type = type_of(r.board[from]);
      if (type == kPawn && (!piece || rank_of(square) == 0 || rank_of(square) == 7)) continue;
      if (type == kKing && r.attack_count[enemy][t]) continue;
      if (depth == 0) {
        int victim = kPieceValue[type_of(piece)];
        bool winning = kPieceValue[type] < victim || !r.attack_count[enemy][t] || r.attack_count[own][t] > 1;
        if (victim <= margin || !winning) continue;
      }
      moves[n++] = encode_move(from, square);
    }
  }
  return n;
}

int legal_moves(int ply, Move* moves) {
  Move all[kMaxMoves];
  int n = generate_moves(ply, 1, 0, all);
  int legal = 0;
  for (int i = 0; i < n; ++i) {
    make_move(ply, all[i]);
    const PlyRecord& after = g_stack[ply + 1];
    if (!in_check(after, -after.side)) moves[legal++] = all[i];
  }
  return legal;
}

std::string move_text(Move m) {
  std::string text;
  for (int square : {move_from(m), move_to(m)}) {
    text += char('a' + file_of(square));
    text += char('1' + rank_of(square));
  }
  if (int promotion = move_promotion(m)) text += "pnbrqk"[promotion - 1];
  return text;
}

Move parse_move_text(std::string_view text) {
  Move moves[kMaxMoves];
  int n = legal_moves(0, moves);
  for (int i = 0; i < n; ++i)
    if (move_text(moves[i]) == text) return moves[i];
  return 0;
}

}  // namespace glimmerock
