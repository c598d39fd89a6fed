/*
 * Generates pseudo-legal moves in two stages, each appended to a MoveList from the lowest square
 * up. The first stage gives captures and every promotion; the second gives quiet moves and
 * castling. Castling is the only move checked for safety while generating, so other moves may
 * leave the own king attacked. generate_legal and is_legal reject those by making the move on a
 * copy and testing the king. count_legal counts most moves without making them, using a pin mask,
 * while is_generated and is_legal match one given move against the full list.
 */
#include "core/move_gen.h"

#include "core/make_move.h"

namespace mq {
namespace {

constexpr int kPromotionOrder[4] = {kQueen, kRook, kBishop, kKnight};

// The captured type is read from the target square, so one helper serves quiet moves and captures.
void add_targets(const Board& b, MoveList& list, int from, int moving, Bitboard targets) {
  while (targets) {
    const int to = pop_lowest(targets);
    list.add(make_move(from, to, moving, piece_type(b.squares[to])));
  }
}

void add_promotions(MoveList& list, int from, int to, int captured) {
  for (int type : kPromotionOrder) list.add(make_move(from, to, kPawn, captured, kPromotion, type));
}

// The piece moves that follow the pawns: knights, diagonal sliders, straight
// sliders, king, each restricted to `targets`.
void add_piece_moves(const Board& b, MoveList& list, Bitboard targets) {
  const int us = b.side;
  for (Bitboard p = b.pieces[us][kKnight]; p;) {
    const int from = pop_lowest(p);
    add_targets(b, list, from, kKnight, kAttacks.knight[from] & targets);
  }
  // A queen is walked in both slider loops, once per line kind; its moving type is read from its
  // square, so it is recorded as a queen both times.
  for (Bitboard p = b.pieces[us][kBishop] | b.pieces[us][kQueen]; p;) {
    const int from = pop_lowest(p);
    add_targets(b, list, from, piece_type(b.squares[from]), b.diagonal_attacks(from) & targets);
  }
  for (Bitboard p = b.pieces[us][kRook] | b.pieces[us][kQueen]; p;) {
    const int from = pop_lowest(p);
    add_targets(b, list, from, piece_type(b.squares[from]), b.straight_attacks(from) & targets);
  }
  const int king = b.king_square(us);
  add_targets(b, list, king, kKing, kAttacks.king[king] & targets);
}

// Attack test over an occupancy of our choosing (castling lifts king and rook).
bool attacked_with(const Board& b, int sq, int by, Bitboard occupied) {
  // Pawns of `by` attack sq exactly when a pawn of the other colour on sq would attack their
  // square, hence the swapped colour index; only the slider tests use `occupied`.
  return (kAttacks.pawn[by ^ 1][sq] & b.pieces[by][kPawn]) || (kAttacks.knight[sq] & b.pieces[by][kKnight]) ||
         (kAttacks.king[sq] & b.pieces[by][kKing]) ||
         (diagonal_attacks_over(sq, occupied) & (b.pieces[by][kBishop] | b.pieces[by][kQueen])) ||
         (straight_attacks_over(sq, occupied) & (b.pieces[by][kRook] | b.pieces[by][kQueen]));
}

// Castling is legal when the squares the king and the rook pass over and land
// on are empty apart from the two of them, and no square the king stands on,
// crosses or lands on is attacked with both lifted off the board.
bool castling_possible(const Board& b, int index) {
  if (!(b.castling & (1 << index))) return false;
  const int us = b.side;
  const int king = b.king_square(us), rook = b.castle_rook[index];
  const int king_to = castle_king_target(index), rook_to = castle_rook_target(index);
  const Bitboard movers = bit(king) | bit(rook);
  // Both movers are taken out of the occupancy, so a Chess960 king may land where its own rook
  // started, and the other way round.
  const Bitboard path = kAttacks.between[king][king_to] | bit(king_to) | kAttacks.between[rook][rook_to] | bit(rook_to);
  const Bitboard rest = b.occupied() & ~movers;
  if (path & rest) return false;
  // The king's start square is part of the walk, so castling out of check is refused; because king
  // and rook are lifted, a slider behind either still counts.
  for (Bitboard walk = bit(king) | kAttacks.between[king][king_to] | bit(king_to); walk;)
    if (attacked_with(b, pop_lowest(walk), us ^ 1, rest)) return false;
  return true;
}

}  // namespace

// Bit 0 of the index picks queen side (king on file 2, rook on file 3) or king side (files 6 and
// 5), and indexes 2 and 3 use rank 7: index 3 puts the king on make_square(2, 7).
int castle_king_target(int index) { return make_square(index & 1 ? 2 : 6, index < 2 ? 0 : 7); }
int castle_rook_target(int index) { return make_square(index & 1 ? 3 : 5, index < 2 ? 0 : 7); }

int generate_captures(const Board& b, MoveList& list) {
  const int start = list.count;
  const int us = b.side, them = us ^ 1;
  const Bitboard enemies = b.pieces[them][0];
  const int last_rank = us == kWhite ? 7 : 0;
  for (Bitboard p = b.pieces[us][kPawn]; p;) {
    const int from = pop_lowest(p);
    for (Bitboard t = kAttacks.pawn[us][from] & enemies; t;) {
      const int to = pop_lowest(t);
      const int captured = piece_type(b.squares[to]);
      if (rank_of(to) == last_rank)
        add_promotions(list, from, to, captured);
      else
        list.add(make_move(from, to, kPawn, captured));
    }
  }
  // Our pawns that can take en passant are found by applying the opponent's pawn attacks from the
  // en-passant square.
  if (b.en_passant != kNoSquare)
    for (Bitboard p = kAttacks.pawn[them][b.en_passant] & b.pieces[us][kPawn]; p;)
      list.add(make_move(pop_lowest(p), b.en_passant, kPawn, kPawn, kEnPassant));
  const Bitboard empty = ~b.occupied();
  const Bitboard seventh = us == kWhite ? 0x00FF000000000000ULL : 0x000000000000FF00ULL;
  // Pushes to the last rank are added here, so the quiet stage skips them and no promotion appears
  // twice.
  for (Bitboard p = b.pieces[us][kPawn] & seventh; p;) {
    const int from = pop_lowest(p);
    const int to = us == kWhite ? from + 8 : from - 8;
    if (empty & bit(to)) add_promotions(list, from, to, 0);
  }
  add_piece_moves(b, list, enemies);
  return list.count - start;
}

int generate_non_captures(const Board& b, MoveList& list) {
  const int start = list.count;
  const int us = b.side;
  const Bitboard empty = ~b.occupied();
  const int last_rank = us == kWhite ? 7 : 0, second_rank = us == kWhite ? 1 : 6;
  const int step = us == kWhite ? 8 : -8;
  for (Bitboard p = b.pieces[us][kPawn]; p;) {
    const int from = pop_lowest(p);
    const int to = from + step;
    if (to < 0 || to > 63 || !(empty & bit(to)) || rank_of(to) == last_rank) continue;
    list.add(make_move(from, to, kPawn));
    // A double push is tried only after the single push was added, so both squares are known to be
    // empty.
    if (rank_of(from) == second_rank && (empty & bit(to + step))) list.add(make_move(from, to + step, kPawn));
  }
  add_piece_moves(b, list, empty);
  for (int index = us * 2; index < us * 2 + 2; ++index)
    if (castling_possible(b, index))
      list.add(make_move(b.king_square(us), castle_king_target(index), kKing, 0, kCastling));
  return list.count - start;
}

int generate_all(const Board& b, MoveList& list) {
  const int start = list.count;
  generate_captures(b, list);
  generate_non_captures(b, list);
  return list.count - start;
}

int generate_legal(const Board& b, MoveList& list) {
  MoveList all;
  generate_all(b, all);
  const int start = list.count;
  // One copy serves every move, because each make is undone before the next.
  Board work = b;
  for (int i = 0; i < all.count; ++i) {
    Undo undo;
    make(work, all.moves[i], undo);
    if (!king_attacked(work, b.side)) list.add(all.moves[i]);
    unmake(work, undo, all.moves[i]);
  }
  return list.count - start;
}

int count_legal(const Board& b, int limit) {
  MoveList list;
  generate_all(b, list);
  const int us = b.side, them = us ^ 1;
  const int king = b.king_square(us);
  const Bitboard occupied = b.occupied();
  // Our pieces that stand alone between the king and an enemy slider.
  Bitboard pinned = 0;
  const Bitboard diagonal = b.pieces[them][kBishop] | b.pieces[them][kQueen];
  const Bitboard straight = b.pieces[them][kRook] | b.pieces[them][kQueen];
  // Enemy sliders on the king's lines are candidates. One pins only when exactly one piece stands
  // between it and the king and that piece is ours; between & (between - 1) is zero only for a
  // single bit.
  Bitboard pinners = (kAttacks.diag_l_attacks[king][0] | kAttacks.diag_r_attacks[king][0]) & diagonal;
  pinners |= (kAttacks.rank_attacks[king][0] | kAttacks.file_attacks[king][0]) & straight;
  while (pinners) {
    const Bitboard between = kAttacks.between[king][pop_lowest(pinners)] & occupied;
    if (between && !(between & (between - 1))) pinned |= between & b.pieces[us][0];
  }
  int legal = 0;
  Board work = b;
  // Counting stops once `limit` moves are found, so the result never exceeds `limit`.
  for (int i = 0; i < list.count && legal < limit; ++i) {
    const BitMove m = list.moves[i];
    const int from = move_from(m), to = move_to(m);
    if (move_kind(m) == kCastling) {
      ++legal;  // fully tested by the generator
    } else if (from == king) {
      // The king is lifted first, so a slider behind it on the line of its move still attacks the
      // target square.
      work.toggle(us, kKing, king);
      legal += !attacked_by(work, to, them);
      work.toggle(us, kKing, king);
    } else if (b.check_kind || move_kind(m) == kEnPassant) {
      Undo undo;
      make(work, m, undo);
      legal += !king_attacked(work, us);
      unmake(work, undo, m);
    } else if (!(pinned & bit(from)) || (kAttacks.between[king][to] & bit(from)) ||
               (kAttacks.between[king][from] & bit(to))) {
      ++legal;
    }
  }
  return legal;
}

// The whole BitMove must match, so a move with a different captured type or kind is not found.
bool is_generated(const Board& b, BitMove m) {
  MoveList all;
  generate_all(b, all);
  for (int i = 0; i < all.count; ++i)
    if (all.moves[i] == m) return true;
  return false;
}

bool is_legal(const Board& b, BitMove m) {
  if (m == kNoMove || !is_generated(b, m)) return false;
  Board work = b;
  Undo undo;
  make(work, m, undo);
  return !king_attacked(work, b.side);
}

}  // namespace mq
