#include "search/move_ordering_captures.h"

#include <utility>

#include "search/see.h"

namespace velmora {
namespace {

// The kind of the piece that moves: a pawn for every pawn-like move.
int mover_kind(Move move) { return is_pawn_like(move) ? kPawn : move_type(move); }

}  // namespace

int CCapturesMoves::capture_key(const Position& pos, Move move, int side) {
  const int type = move_type(move);
  if (is_promotion(move) && type != kPromoteQueen) return kNoKey;
  const int captured = move_captured(move);
  const bool bishop_takes_knight = type == kBishopMove && captured == kKnight;
  if (captured < mover_kind(move) && type != kEnPassant && !bishop_takes_knight && see(pos, move, side) < 0)
    return kNoKey;
  const int promotion_gain = type == kPromoteQueen ? kPieceValue[kQueen] - kPieceValue[kPawn] : 0;
  return 100 * (kPieceValue[captured] + promotion_gain) - moving_value(move) + kPieceValue[kQueen];
}

bool CCapturesMoves::Select(const SearchNode& node, const Position& pos, MoveList& list, int& orderedCount) {
  const int start = orderedCount;
  int tactical_end = start;
  for (int i = start; i < list.count; ++i)
    if (is_capture_or_promotion(list.moves[i])) std::swap(list.moves[tactical_end++], list.moves[i]);

  // Keyed moves gather at the front in list order; the others stay behind them, unordered.
  int keys[MoveList::kCapacity + 1];
  int keyed_end = start;
  for (int i = start; i < tactical_end; ++i) {
    const int key = capture_key(pos, list.moves[i], node.side);
    if (key == kNoKey) continue;
    std::swap(list.moves[keyed_end], list.moves[i]);
    keys[keyed_end++] = key;
  }
  // Highest key first; equal keys keep their list order.
  for (int i = start + 1; i < keyed_end; ++i) {
    const Move move = list.moves[i];
    const int key = keys[i];
    int j = i;
    for (; j > start && keys[j - 1] < key; --j) {
      list.moves[j] = list.moves[j - 1];
      keys[j] = keys[j - 1];
    }
    list.moves[j] = move;
    keys[j] = key;
  }
  orderedCount = keyed_end;
  return keyed_end > start;
}

}  // namespace velmora
