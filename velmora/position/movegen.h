#pragma once
// Attack queries and the legal move generator. Generators produce legal moves
// only (pins, checks and en-passant exposure are resolved here), into lists
// that live on the caller's stack.
#include <cstdint>
#include <vector>

#include "position/board_tables.h"
#include "position/move.h"
#include "position/position.h"

namespace velmora {

struct MoveList {
  static constexpr int kCapacity = 256;  // more than any legal position has (218)

  int32_t count = 0;
  // One spare slot takes the writes past the capacity, so adding never needs a
  // branch and never writes past the list (only boards set up by hand with
  // dozens of pieces could get there).
  Move moves[kCapacity + 1];

  void clear() { count = 0; }
  void add(Move m) {
    moves[count] = m;
    count += count < kCapacity;
  }
  const Move* begin() const { return moves; }
  const Move* end() const { return moves + count; }
};

// Checkers of the king of the side to move; kNoSquare where there is none.
struct CheckInfo {
  int16_t first = kNoSquare;
  int16_t second = kNoSquare;

  bool in_check() const { return first != kNoSquare; }
  bool double_check() const { return second != kNoSquare; }
  bool operator==(const CheckInfo&) const = default;
};

inline Occupancy occupancy_of(const Position& pos) {
  return {pos.all_pieces(), pos.rotated_files, pos.rotated_h1a8, pos.rotated_a1h8};
}

// Every piece of that colour attacking the square, kings included.
Bitboard attackers_by_white(int square, const Position& pos);
Bitboard attackers_by_black(int square, const Position& pos);
Bitboard attackers_by(int side, int square, const Position& pos);
bool attacked_by_white(int square, const Position& pos);
bool attacked_by_black(int square, const Position& pos);
bool attacked_by(int side, int square, const Position& pos);
// The same question with the occupancy given apart from the position.
bool attacked_by(int side, int square, const Position& pos, const Occupancy& occ);

// Attackers of the king of `side`: lowest square first.
CheckInfo check_info(const Position& pos, int side);

// All legal moves (allMoves) or the legal captures only (en passant and
// capture-promotions included). En-passant captures come first, then pawn
// captures; capture-promotions come as bishop, rook, queen, knight.
void generate(const Position& pos, int side, const CheckInfo& check, const CastlingRights& castling,
              int epSquare, bool allMoves, MoveList& list);

// The legal king moves only (castling excluded); returns their number.
int generate_king_moves(const Position& pos, int side, const CheckInfo& check, bool allMoves, MoveList& list);

// All legal moves of a record, as a growable sequence for callers outside the search.
std::vector<Move> legal_moves(const EpdRecord& record);

bool in_check(const EpdRecord& record);

// Whether `move` is one of the record's legal moves (moves from the table or
// a variation are only guesses until checked).
bool is_legal_move(const EpdRecord& record, Move move);

// Number of legal move sequences of `depth` plies (1 for depth 0).
uint64_t perft(const EpdRecord& record, int depth);

}  // namespace velmora
