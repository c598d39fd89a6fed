#pragma once
// The position: a plain value that is copied freely (each search thread has
// its own). Make changes it in place and unmake restores it (make_move.h).
#include <string>
#include <string_view>

#include "core/attack_tables.h"
#include "core/key_tables.h"

namespace mq {

// Castling byte: the four rights, then the castled flags (not in key or FEN).
enum CastlingBits : int {
  kWhiteKingSide = 1,
  kWhiteQueenSide = 2,
  kBlackKingSide = 4,
  kBlackQueenSide = 8,
  kWhiteCastled = 16,
  kBlackCastled = 32
};

// How the side to move is attacked; also what the attack test answers.
enum CheckKind : int { kNotInCheck = 0, kPawnCheck = 1, kKnightCheck = 2, kDiagonalCheck = 3, kStraightCheck = 4,
                       kKingCheck = 6 };

// Chess960 castling and notation; set by the UCI_Chess960 option at idle.
extern bool g_chess960;

struct Board {
  Bitboard pieces[2][7];  // [colour][type]; [colour][0] is the colour's occupancy
  Bitboard occupied_90;   // rotated occupancies: files, and the two diagonal directions
  Bitboard occupied_45l;
  Bitboard occupied_45r;
  std::int32_t material[2];
  std::uint8_t side;
  std::uint8_t en_passant;  // kNoSquare when none
  std::uint8_t clock;       // half-move clock
  std::uint8_t castling;
  Key key, pawn_key, material_key;
  std::uint8_t check_kind;
  std::uint8_t squares[64];  // piece code per square
  // Square of the rook that each right castles with (index: right bit 0..3),
  // kNoSquare when the right is not held.
  std::uint8_t castle_rook[4];

  Bitboard occupied() const { return pieces[kWhite][0] | pieces[kBlack][0]; }
  Bitboard of(int colour, int type) const { return pieces[colour][type]; }
  int king_square(int colour) const { return lowest_square(pieces[colour][kKing]); }

  Bitboard diagonal_attacks(int sq) const {
    return lookup(kAttacks.diag_l_attacks, kAttacks.diag_l_line[sq], occupied_45l, sq) |
           lookup(kAttacks.diag_r_attacks, kAttacks.diag_r_line[sq], occupied_45r, sq);
  }
  Bitboard straight_attacks(int sq) const {
    return lookup(kAttacks.rank_attacks, kAttacks.rank_line[sq], occupied(), sq) |
           lookup(kAttacks.file_attacks, kAttacks.file_line[sq], occupied_90, sq);
  }

  // Puts or lifts a piece on the bitboards, the rotated copies and the piece
  // array (keys and material are the caller's).
  void toggle(int colour, int type, int sq) {
    const Bitboard b = bit(sq);
    pieces[colour][type] ^= b;
    pieces[colour][0] ^= b;
    occupied_90 ^= kAttacks.rot90[sq];
    occupied_45l ^= kAttacks.rot45L[sq];
    occupied_45r ^= kAttacks.rot45R[sq];
  }
};

// Kind of the first attacker of `sq` by `by` found (pawn, knight, king,
// diagonal slider, straight slider), 0 when there is none.
int attacked_by(const Board& b, int sq, int by);
inline int king_attacked(const Board& b, int colour) { return attacked_by(b, b.king_square(colour), colour ^ 1); }
// Whether making `m` on `b` can leave the mover's own king attacked. Out of
// check, only a king move, en passant, or a piece leaving a line through the
// king can; other moves need no attack test after they are made.
inline bool may_expose_king(const Board& b, BitMove m) {
  if (b.check_kind != kNotInCheck || move_moving(m) == kKing || move_kind(m) == kEnPassant) return true;
  return (kAttacks.lines[b.king_square(b.side)] & bit(move_from(m))) != 0;
}

// Keys computed from scratch (the FEN reader; tests compare the incremental ones).
Key compute_key(const Board& b);
Key compute_pawn_key(const Board& b);
Key compute_material_key(const Board& b);
// The main key with the half-move-clock term taken out (repetition, "rh").
inline Key repetition_key(const Board& b) { return b.key ^ clock_key(b.clock); }

Board start_position();

struct FenResult {
  bool ok = false;
  std::string error;  // why the text was refused
  int full_move = 1;
};
// Reads FEN text. On any fault `board` is left unchanged and the result says why.
FenResult set_from_fen(Board& board, std::string_view fen);
std::string to_fen(const Board& b, int full_move);

}  // namespace mq
