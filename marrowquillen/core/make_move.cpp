/*
 * Applies a move or a null move to a Board in place, and takes it back. make first copies every
 * scalar field it may change into the Undo. It then moves the pieces and updates the position key,
 * pawn key, material key, material, en-passant square, half-move clock and castling rights one
 * step at a time. unmake only puts the pieces back and copies the saved fields in. Each unmake
 * needs the same move and Undo as the make it reverses, and makes are undone in reverse order.
 */
#include "core/make_move.h"

#include "core/move_gen.h"

namespace mq {
namespace {

// The table has seven type slots per colour, so black pieces start at slot 7.
inline Key piece_key(int colour, int type, int sq) { return g_keys.piece[sq][colour * 7 + type]; }

// Material key term of `type` when its count changes from `before` to `after`.
inline Key count_change(int colour, int type, int before, int after) {
  // Reuses the piece-square table with the count in place of the square, so one XOR pair moves the
  // material key from one count to the other: a drop from 2 rooks to 1 XORs the entries at 2 and
  // at 1.
  return g_keys.piece[before][colour * 7 + type] ^ g_keys.piece[after][colour * 7 + type];
}

inline void move_piece(Board& b, int colour, int type, int from, int to) {
  b.toggle(colour, type, from);
  b.toggle(colour, type, to);
  b.squares[from] = 0;
  b.squares[to] = static_cast<std::uint8_t>(piece_code(colour, type));
}

// Moves king and rook of a castling; lifting both first lets the king land
// where the rook stood and the other way round (Chess960).
void shift_castling_pair(Board& b, int us, int king_from, int king_to, int rook_from, int rook_to) {
  b.toggle(us, kKing, king_from);
  b.toggle(us, kRook, rook_from);
  b.squares[king_from] = 0;
  b.squares[rook_from] = 0;
  b.toggle(us, kKing, king_to);
  b.toggle(us, kRook, rook_to);
  b.squares[king_to] = static_cast<std::uint8_t>(piece_code(us, kKing));
  b.squares[rook_to] = static_cast<std::uint8_t>(piece_code(us, kRook));
}

// Index is us * 2, plus 0 when the king lands on file 6 and 1 otherwise; a black king landing on
// file 6 gives index 2.
int castling_index(BitMove m, int us) { return us * 2 + (file_of(move_to(m)) == 6 ? 0 : 1); }

// The rook's start square comes from the board's castle_rook entry and its landing square from the
// index. The rights themselves are dropped later in make, because the castling mover is the king.
void make_castling(Board& b, BitMove m, int us) {
  const int index = castling_index(m, us);
  const int king_from = move_from(m), king_to = move_to(m);
  const int rook_from = b.castle_rook[index], rook_to = castle_rook_target(index);
  shift_castling_pair(b, us, king_from, king_to, rook_from, rook_to);
  b.key ^= piece_key(us, kKing, king_from) ^ piece_key(us, kKing, king_to) ^ piece_key(us, kRook, rook_from) ^
           piece_key(us, kRook, rook_to);
  b.castling |= us == kWhite ? kWhiteCastled : kBlackCastled;
}

// The same pair moves back with start and target swapped; no key work is needed, since unmake
// restores the keys from the Undo.
void unmake_castling(Board& b, BitMove m, int us) {
  const int index = castling_index(m, us);
  shift_castling_pair(b, us, move_to(m), move_from(m), castle_rook_target(index), b.castle_rook[index]);
}

}  // namespace

void make(Board& b, BitMove m, Undo& u) {
  // Every field make can change, apart from the pieces, is saved first, so unmake can copy it back
  // instead of reversing each update.
  u.key = b.key;
  u.pawn_key = b.pawn_key;
  u.material_key = b.material_key;
  u.material[0] = b.material[0];
  u.material[1] = b.material[1];
  u.en_passant = b.en_passant;
  u.clock = b.clock;
  u.castling = b.castling;
  u.check_kind = b.check_kind;

  const int us = b.side, them = us ^ 1;
  const int from = move_from(m), to = move_to(m), kind = move_kind(m);
  const int moving = move_moving(m), captured = move_captured(m);
  // The old clock key, side key and any en-passant key come out now; the new clock key goes in at
  // the end, once the clock's new value is known.
  Key key = b.key ^ clock_key(b.clock) ^ g_keys.side;
  if (b.en_passant != kNoSquare) key ^= g_keys.en_passant[b.en_passant];
  b.en_passant = kNoSquare;
  b.key = key;

  if (kind == kCastling) {
    make_castling(b, m, us);
    b.clock = b.clock < 255 ? b.clock + 1 : 255;
  } else {
    if (captured) {
      // An en-passant victim stands one rank behind the target, seen from the mover's side: a
      // white capture to square 43 removes the pawn on 35.
      const int at = kind == kEnPassant ? (us == kWhite ? to - 8 : to + 8) : to;
      b.toggle(them, captured, at);
      b.squares[at] = 0;
      b.key ^= piece_key(them, captured, at);
      if (captured == kPawn) b.pawn_key ^= piece_key(them, kPawn, at);
      b.material[them] -= kMaterialValue[captured];
      // The count is taken after the victim was lifted, so left + 1 is the old count; kings have
      // no count term.
      const int left = count_bits(b.pieces[them][captured]);
      if (captured != kKing) b.material_key ^= count_change(them, captured, left + 1, left);
    }
    move_piece(b, us, moving, from, to);
    b.key ^= piece_key(us, moving, from) ^ piece_key(us, moving, to);
    if (moving == kPawn) {
      b.pawn_key ^= piece_key(us, kPawn, from);
      if (kind == kPromotion) {
        const int promoted = move_promotion(m);
        b.toggle(us, kPawn, to);
        b.toggle(us, promoted, to);
        b.squares[to] = static_cast<std::uint8_t>(piece_code(us, promoted));
        b.key ^= piece_key(us, kPawn, to) ^ piece_key(us, promoted, to);
        b.material[us] += kMaterialValue[promoted] - kMaterialValue[kPawn];
        // Counts are taken after the swap: the pawn count already lacks the promoted pawn and the
        // piece count already includes the new piece, hence pawns + 1 and pieces - 1 as the old
        // counts.
        const int pawns = count_bits(b.pieces[us][kPawn]), pieces = count_bits(b.pieces[us][promoted]);
        b.material_key ^= count_change(us, kPawn, pawns + 1, pawns) ^ count_change(us, promoted, pieces - 1, pieces);
      } else {
        b.pawn_key ^= piece_key(us, kPawn, to);
        // A two-square push sets the en-passant square halfway, whether or not an enemy pawn can
        // use it: from 12 to 28 gives 20.
        if (to - from == 16 || from - to == 16) {
          b.en_passant = static_cast<std::uint8_t>((from + to) / 2);
          b.key ^= g_keys.en_passant[b.en_passant];
        }
      }
    }
    b.clock = (moving == kPawn || captured) ? 0 : (b.clock < 255 ? b.clock + 1 : 255);
  }

  // Rights go when the king or a castling rook moves, or a castling rook is taken.
  // Castling rooks stand on the back ranks, where the king must stand too.
  constexpr Bitboard kBackRanks = 0xFF000000000000FFULL;
  std::uint8_t rights = b.castling;
  // The test runs only while one of the four right bits is set and the move touches a back rank. A
  // right whose rook square is the move's start or target is dropped, which covers a rook moving
  // and a rook being taken.
  if ((rights & 15) && ((bit(from) | bit(to)) & kBackRanks)) {
    if (moving == kKing) rights &= us == kWhite ? ~(kWhiteKingSide | kWhiteQueenSide) : ~(kBlackKingSide | kBlackQueenSide);
    for (int index = 0; index < 4; ++index)
      if ((rights & (1 << index)) && (b.castle_rook[index] == from || b.castle_rook[index] == to))
        rights &= ~(1 << index);
    // Each changed right bit is XORed out of the key once; changed &= changed - 1 clears the
    // lowest set bit on each step.
    for (int changed = (rights ^ b.castling) & 15; changed; changed &= changed - 1)
      b.key ^= g_keys.castling[std::countr_zero(static_cast<unsigned>(changed))];
    b.castling = rights;
  }

  b.key ^= clock_key(b.clock);
  // The side key enters the pawn key too, so the same pawns give different pawn keys for the two
  // sides to move.
  b.pawn_key ^= g_keys.side;
  b.side = static_cast<std::uint8_t>(them);
  b.check_kind = static_cast<std::uint8_t>(king_attacked(b, them));
}

// b.side was already switched by make, so the mover is recomputed as its opposite. Only the pieces
// are moved back here; every other field comes from the Undo.
void unmake(Board& b, const Undo& u, BitMove m) {
  const int them = b.side, us = them ^ 1;
  const int from = move_from(m), to = move_to(m), kind = move_kind(m);
  const int moving = move_moving(m), captured = move_captured(m);
  b.side = static_cast<std::uint8_t>(us);
  if (kind == kCastling) {
    unmake_castling(b, m, us);
  } else {
    // The promoted piece must turn back into a pawn before move_piece, which moves a pawn from
    // `to` to `from`.
    if (kind == kPromotion) {
      const int promoted = move_promotion(m);
      b.toggle(us, promoted, to);
      b.toggle(us, kPawn, to);
    }
    move_piece(b, us, moving, to, from);
    if (captured) {
      const int at = kind == kEnPassant ? (us == kWhite ? to - 8 : to + 8) : to;
      b.toggle(them, captured, at);
      b.squares[at] = static_cast<std::uint8_t>(piece_code(them, captured));
    }
  }
  b.key = u.key;
  b.pawn_key = u.pawn_key;
  b.material_key = u.material_key;
  b.material[0] = u.material[0];
  b.material[1] = u.material[1];
  b.en_passant = u.en_passant;
  b.clock = u.clock;
  b.castling = u.castling;
  b.check_kind = u.check_kind;
}

Board make_copy(const Board& b, BitMove m) {
  Board copy = b;
  Undo undo;
  make(copy, m, undo);
  return copy;
}

// Material, the material key and castling rights are untouched by a null move, so they are not
// copied into the Undo here.
void make_null(Board& b, Undo& u) {
  u.key = b.key;
  u.pawn_key = b.pawn_key;
  u.en_passant = b.en_passant;
  u.check_kind = b.check_kind;
  u.clock = b.clock;
  if (b.en_passant != kNoSquare) b.key ^= g_keys.en_passant[b.en_passant];
  b.key ^= clock_key(b.clock);
  if (b.clock < 255) ++b.clock;
  b.key ^= clock_key(b.clock);
  b.en_passant = kNoSquare;
  b.key ^= g_keys.side;
  b.pawn_key ^= g_keys.side;
  b.side ^= 1;
  // The new side's check state is set without testing the board.
  b.check_kind = kNotInCheck;
}

void unmake_null(Board& b, const Undo& u) {
  b.side ^= 1;
  b.key = u.key;
  b.pawn_key = u.pawn_key;
  b.en_passant = u.en_passant;
  b.clock = u.clock;
  b.check_kind = u.check_kind;
}

}  // namespace mq
