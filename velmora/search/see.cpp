#include "search/see.h"

#include <algorithm>

#include "position/board_tables.h"
#include "position/movegen.h"

namespace velmora {
namespace {

constexpr int kMaxExchange = 40;

struct Attacker {
  int square = kNoSquare;
  int kind = kNoPiece;
};

// The cheapest piece of `side` still on the board (in `occ`) that attacks
// `to`; sliders behind a piece that has already captured are found because
// the lookups use the current occupancy.
Attacker cheapest_attacker(const Position& pos, int side, int to, const Occupancy& occ) {
  const Bitboard present = occ.all;
  const auto first = [](Bitboard b, int kind) { return Attacker{lowest_square(b), kind}; };
  if (Bitboard b = kBoardTables.pawn_attacks[1 - side][to] & pos.bitboard(side, kPawn) & present) return first(b, kPawn);
  if (Bitboard b = kBoardTables.knight_attacks[to] & pos.bitboard(side, kKnight) & present) return first(b, kKnight);
  const Bitboard diagonal = bishop_attacks(to, occ);
  if (Bitboard b = diagonal & pos.bitboard(side, kBishop) & present) return first(b, kBishop);
  const Bitboard straight = rook_attacks(to, occ);
  if (Bitboard b = straight & pos.bitboard(side, kRook) & present) return first(b, kRook);
  if (Bitboard b = (diagonal | straight) & pos.bitboard(side, kQueen) & present) return first(b, kQueen);
  if (Bitboard b = kBoardTables.king_attacks[to] & pos.bitboard(side, kKing) & present) return first(b, kKing);
  return {};
}

int full_exchange(const Position& pos, Move move, int side, int captured, int mover) {
  const int to = move_to(move);
  Occupancy occ = occupancy_of(pos);
  occ.toggle(move_from(move));
  if (move_type(move) == kEnPassant) occ.toggle(side == kWhite ? to - 8 : to + 8);
  int gain[kMaxExchange];
  int depth = 0;
  gain[0] = captured;
  int at_risk = mover;  // value of the piece standing on `to`
  for (int turn = 1 - side; depth + 1 < kMaxExchange; turn = 1 - turn) {
    const Attacker attacker = cheapest_attacker(pos, turn, to, occ);
    if (attacker.kind == kNoPiece) break;
    // A king may only take last: into a square the other side still covers it cannot go.
    if (attacker.kind == kKing && cheapest_attacker(pos, 1 - turn, to, occ).kind != kNoPiece) break;
    ++depth;
    gain[depth] = at_risk - gain[depth - 1];
    at_risk = kPieceValue[attacker.kind];
    occ.toggle(attacker.square);
  }
  // Each side stops capturing where going on would lose.
  for (; depth > 0; --depth) gain[depth - 1] = -std::max(-gain[depth - 1], gain[depth]);
  return gain[0];
}

}  // namespace

int moving_value(Move move) {
  if (is_pawn_like(move)) return kPieceValue[kPawn];
  const int type = move_type(move);
  return type >= kPawnMove && type <= kKingMove ? kPieceValue[type] : 0;
}

int see(const Position& pos, Move move, int side) {
  if (!has_squares(move)) return 0;  // castling and the empty move risk nothing
  const int captured = kPieceValue[move_captured(move)];
  const int mover = moving_value(move);
  if (mover < captured) return captured - mover;
  const int to = move_to(move);
  const Bitboard guarding_pawns = kBoardTables.pawn_attacks[side][to] & pos.bitboard(1 - side, kPawn);
  if (mover > captured + kPieceValue[kPawn] && guarding_pawns != 0) return -1;
  return full_exchange(pos, move, side, captured, mover);
}

}  // namespace velmora
