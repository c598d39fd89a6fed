/*
 * Sets up and edits the main position: clearing it, placing and removing single pieces, and
 * computing the hash key from scratch. Edits go through the shared incremental updates, so the
 * board, bitboards, lists, counts, keys and sums stay consistent. The phase is recomputed after
 * each change of material.
 */
#include "position/position.h"

#include <cstring>

#include "position/piece_updates.h"

namespace velmora {

EpdRecord::EpdRecord() { clear(position); }

void clear(Position& pos) {
  // Zeroing leaves 0 in the king squares and list slots, and 0 is a real square in the 0..63
  // range, so those fields are set to kNoSquare explicitly.
  std::memset(&pos, 0, sizeof pos);
  pos.king_square[kWhite] = kNoSquare;
  pos.king_square[kBlack] = kNoSquare;
  for (auto& side_lists : pos.piece_list)
    for (auto& list : side_lists)
      for (int32_t& slot : list) slot = kNoSquare;
}

void recompute_phase(Position& pos) {
  // Integer division truncates the percentage; it equals 100 when the combined non-pawn material
  // matches kPhaseMaterial.
  pos.phase = (pos.material[kWhite] + pos.material[kBlack]) * 100 / kPhaseMaterial;
}

bool put_piece(Position& pos, int square, int code) {
  if (!is_board_square(square) || code < -kKing || code > kKing) return false;
  const int kind = piece_kind(code);
  const int side = piece_side(code);
  const bool has_list = kind >= kKnight && kind <= kQueen;
  // A piece of the same kind on the square is replaced, so it frees its slot.
  const bool replaces_same = pos.board[square] == code;
  // Ten is the number of slots in each piece list. Replacing a piece of the same kind frees a slot
  // first, so it is allowed even on a full list.
  if (has_list && !replaces_same && pos.counts[side][kind - kPawn] >= 10) return false;
  // The old occupant is always taken off first, so an occupied square is never added to twice.
  remove_piece(pos, square);
  // Emptying a square needs no phase update here: remove_piece has already done it.
  if (code == 0) return true;
  if (side == kWhite)
    piece_updates::add_piece<kWhite>(pos, square, kind);
  else
    piece_updates::add_piece<kBlack>(pos, square, kind);
  recompute_phase(pos);
  return true;
}

void remove_piece(Position& pos, int square) {
  if (!is_board_square(square)) return;
  const int code = pos.board[square];
  if (code == 0) return;
  // The sign of the code gives the side; the updates take the unsigned kind.
  if (code > 0)
    piece_updates::take_piece<kWhite>(pos, square, code);
  else
    piece_updates::take_piece<kBlack>(pos, square, -code);
  recompute_phase(pos);
}

uint64_t compute_key(const Position& pos, int side) {
  // Matches the incremental key: the side key is XORed in only for white.
  uint64_t key = side == kWhite ? kZobrist.side : 0;
  for (int square = 0; square < 64; ++square) {
    const int code = pos.board[square];
    if (code != 0) key ^= kZobrist.piece[piece_side(code)][piece_kind(code)][square];
  }
  return key;
}

}  // namespace velmora
