#pragma once
// Incremental updates shared by put_piece/remove_piece and make/unmake. They
// keep every field of the position in step except the phase, which callers
// recompute when material changed.
#include "position/board_tables.h"
#include "position/piece_square_sums.h"
#include "position/position.h"
#include "position/zobrist.h"

namespace velmora::piece_updates {

// Piece lists hold squares in ascending order, kNoSquare after the last one.
inline void list_insert(int32_t* list, int count, int square) {
  int i = count;
  for (; i > 0 && list[i - 1] > square; --i) list[i] = list[i - 1];
  list[i] = square;
}

inline void list_remove(int32_t* list, int count, int square) {
  int i = 0;
  while (list[i] != square) ++i;
  for (; i + 1 < count; ++i) list[i] = list[i + 1];
  list[count - 1] = kNoSquare;
}

inline void list_move(int32_t* list, int count, int from, int to) {
  int i = 0;
  while (list[i] != from) ++i;
  for (; i > 0 && list[i - 1] > to; --i) list[i] = list[i - 1];
  for (; i + 1 < count && list[i + 1] < to; ++i) list[i] = list[i + 1];
  list[i] = to;
}

inline void toggle_occupancy(Position& pos, int side, int square) {
  pos.occupancy[side] ^= square_bit(square);
  pos.rotated_files ^= kBoardTables.r90_bit[square];
  pos.rotated_h1a8 ^= kBoardTables.r45_bit[square];
  pos.rotated_a1h8 ^= kBoardTables.r315_bit[square];
}

// The list must have room: callers check counts against the list size.
template <int Side>
inline void add_piece(Position& pos, int square, int kind) {
  constexpr int sign = Side == kWhite ? 1 : -1;
  pos.board[square] = sign * kind;
  toggle_occupancy(pos, Side, square);
  const uint64_t key = kZobrist.piece[Side][kind][square];
  pos.key ^= key;
  if (kind == kKing) {
    pos.king_square[Side] = square;
  } else {
    pos.pieces[kind - kPawn][Side] |= square_bit(square);
    ++pos.counts[Side][kind - kPawn];
    if (kind == kPawn) {
      pos.pawn_key ^= key;
    } else {
      list_insert(pos.piece_list[Side][kind - kKnight], pos.counts[Side][kind - kPawn] - 1, square);
      ++pos.counts[Side][5];
      pos.material[Side] += kMaterialValue[kind];
    }
  }
  pos.psq_opening += sign * g_piece_square_sums.opening[Side][kind][square];
  pos.psq_endgame += sign * g_piece_square_sums.endgame[Side][kind][square];
}

template <int Side>
inline void take_piece(Position& pos, int square, int kind) {
  constexpr int sign = Side == kWhite ? 1 : -1;
  pos.board[square] = 0;
  toggle_occupancy(pos, Side, square);
  const uint64_t key = kZobrist.piece[Side][kind][square];
  pos.key ^= key;
  if (kind == kKing) {
    // A second king (only while a board is being edited) must not hide the first.
    if (pos.king_square[Side] == square) pos.king_square[Side] = kNoSquare;
  } else {
    pos.pieces[kind - kPawn][Side] &= ~square_bit(square);
    --pos.counts[Side][kind - kPawn];
    if (kind == kPawn) {
      pos.pawn_key ^= key;
    } else {
      list_remove(pos.piece_list[Side][kind - kKnight], pos.counts[Side][kind - kPawn] + 1, square);
      --pos.counts[Side][5];
      pos.material[Side] -= kMaterialValue[kind];
    }
  }
  pos.psq_opening -= sign * g_piece_square_sums.opening[Side][kind][square];
  pos.psq_endgame -= sign * g_piece_square_sums.endgame[Side][kind][square];
}

// Moves a piece to an empty square: the same result as take_piece + add_piece
// with less work.
template <int Side>
inline void shift_piece(Position& pos, int from, int to, int kind) {
  constexpr int sign = Side == kWhite ? 1 : -1;
  pos.board[from] = 0;
  pos.board[to] = sign * kind;
  toggle_occupancy(pos, Side, from);
  toggle_occupancy(pos, Side, to);
  const uint64_t keys = kZobrist.piece[Side][kind][from] ^ kZobrist.piece[Side][kind][to];
  pos.key ^= keys;
  if (kind == kKing) {
    pos.king_square[Side] = to;
  } else {
    pos.pieces[kind - kPawn][Side] ^= square_bit(from) | square_bit(to);
    if (kind == kPawn)
      pos.pawn_key ^= keys;
    else
      list_move(pos.piece_list[Side][kind - kKnight], pos.counts[Side][kind - kPawn], from, to);
  }
  pos.psq_opening += sign * (g_piece_square_sums.opening[Side][kind][to] -
                             g_piece_square_sums.opening[Side][kind][from]);
  pos.psq_endgame += sign * (g_piece_square_sums.endgame[Side][kind][to] -
                             g_piece_square_sums.endgame[Side][kind][from]);
}

}  // namespace velmora::piece_updates
