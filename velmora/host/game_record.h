#pragma once
// The game being played: its start position, the moves played from it with
// what the engine knew about each, the players and the tags.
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

struct GameTags {
  std::string event = "?";
  std::string site = "Velmora chess engine";
  std::string date = "????.??.??";
  std::string round = "?";
  GameResult result = GameResult::kUnknown;
  int own_rating = 0;
  int opponent_rating = 0;
};

class GameRecord {
 public:
  GameRecord();

  // Installs the position of a FEN/EPD text as the start of a new game; the
  // history, ponder counter, names, result and ratings are reset. Returns false
  // (changing nothing) when the text is not a legal position.
  bool SetStartPosition(const std::string& fen);
  // Clears history and names, keeping the start position.
  void Clear();

  void PlayMove(Move move, int kind);
  // Removes the last entry and unplays its move; false when there is none.
  bool TakeBack();

  int SideToMove() const;
  int PlyCount() const { return static_cast<int>(history_.size()); }
  // The position before ply `ply` (0 = the start), or the current one for -1.
  EpdRecord PositionAt(int ply) const;
  const EpdRecord& current() const { return current_; }
  const EpdRecord& start() const { return start_; }

  std::vector<HistoryEntry>& history() { return history_; }
  const std::vector<HistoryEntry>& history() const { return history_; }
  HistoryEntry* last_entry() { return history_.empty() ? nullptr : &history_.back(); }

  // Half-moves since the last capture or pawn move, counted from the start position.
  int FiftyCounter() const;
  // The current position has occurred twice before with the same side to move
  // since the last capture or pawn move.
  bool IsThreefoldRepetition() const;

  // True when castling moves are written king-takes-rook: the Chess960 option
  // is on, or the start position is not the standard array.
  bool UsesChess960Notation(bool chess960Option) const;

  // The side the engine plays (kWhite, kBlack) or kNoSide. It is kept apart
  // from the player names: in self-play both names may carry the engine's.
  static constexpr int kNoSide = -1;
  int engine_side = kNoSide;
  std::string white_name;
  std::string black_name;
  int ponder_count = 0;
  GameTags tags;

 private:
  EpdRecord start_;
  EpdRecord current_;
  std::vector<HistoryEntry> history_;
};

}  // namespace velmora
