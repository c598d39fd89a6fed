#pragma once
// What the search reads of the game it plays in: repetitions and the fifty-move
// counter before the root, and whether it ponders on a predicted reply. The
// host's game record provides it; searches outside a game pass none.
#include <cstdint>
#include <vector>

#include "position/move.h"
#include "position/position.h"

namespace velmora {

class SearchGame {
 public:
  virtual ~SearchGame() = default;

  // The key of the position before every move of the game, oldest first.
  virtual void AppendKeysBeforeMoves(std::vector<uint64_t>& keys) const = 0;
  // Half-moves since the last capture or pawn move.
  virtual int FiftyCounter() const = 0;
  // The last move played, kEmptyMove when there is none.
  virtual Move LastMove() const = 0;
  // The last move is the predicted reply the engine ponders on.
  virtual bool LastMoveIsPredicted() const = 0;
  // The position before the last move (the start position when there is none).
  virtual EpdRecord PositionBeforeLastMove() const = 0;
};

}  // namespace velmora
