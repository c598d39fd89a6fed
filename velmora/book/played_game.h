#pragma once
// A game as the book and the learning read it: the moves played with what the
// engine knew of each, the positions between them, the side the engine played
// and the result. The host's game record provides it.
#include <cstdint>
#include <string>
#include <vector>

#include "position/move.h"
#include "position/position.h"

namespace velmora {

enum MoveKind : int {
  kBookMove = 0,         // book move played by the engine
  kOpponentMove = 1,     // received from the opponent, or a confirmed ponder move
  kPonderMove = 2,       // predicted reply made to ponder on
  kSearchedMove = 3,     // found by a search
  kSearchedOffBook = 4,  // found by a search where the book had candidates but none qualified
};

struct HistoryEntry {
  Move move = kEmptyMove;
  int kind = kOpponentMove;
  int score = kNoScore;  // from the view of the side that moved
  int bound = 0;
  int reserved = 0;
  double start_time = 0;  // seconds of the millisecond clock
  double end_time = 0;
  int iterations = 0;
  uint64_t key_before = 0;
  uint64_t key_after = 0;
  std::vector<Move> principal_variation;  // entry 1 is the predicted reply
};

enum class GameResult { kUnknown, kWhiteWins, kBlackWins, kDraw };

class PlayedGame {
 public:
  virtual ~PlayedGame() = default;

  static constexpr int kNoSide = -1;

  virtual const std::vector<HistoryEntry>& history() const = 0;
  int PlyCount() const { return static_cast<int>(history().size()); }
  // The position before ply `ply` (0 = the start), or the current one for -1.
  virtual EpdRecord PositionAt(int ply) const = 0;
  virtual const EpdRecord& start() const = 0;
  virtual const EpdRecord& current() const = 0;
  virtual int SideToMove() const = 0;
  // Half-moves since the last capture or pawn move, counted from the start position.
  virtual int FiftyCounter() const = 0;

  // The side the engine plays (kWhite, kBlack) as the protocol told it, or kNoSide.
  virtual int EngineSide() const = 0;
  virtual const std::string& WhiteName() const = 0;
  virtual const std::string& BlackName() const = 0;
  virtual GameResult Result() const = 0;
};

}  // namespace velmora
