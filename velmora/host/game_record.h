#pragma once
// The game being played: its start position, the moves played from it with
// what the engine knew about each, the players and the tags.
#include <cstdint>
#include <string>
#include <vector>

#include "book/played_game.h"
#include "position/move.h"
#include "position/position.h"
#include "search/search_game.h"

namespace velmora {

struct GameTags {
  std::string event = "?";
  std::string site = "Velmora chess engine";
  std::string date = "????.??.??";
  std::string round = "?";
  GameResult result = GameResult::kUnknown;
  int own_rating = 0;
  int opponent_rating = 0;
};

// The record serves the search and the book through the views they declare.
class GameRecord : public PlayedGame, public SearchGame {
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

  int SideToMove() const override;
  int PlyCount() const { return static_cast<int>(history_.size()); }
  // The position before ply `ply` (0 = the start), or the current one for -1.
  EpdRecord PositionAt(int ply) const override;
  const EpdRecord& current() const override { return current_; }
  const EpdRecord& start() const override { return start_; }

  std::vector<HistoryEntry>& history() { return history_; }
  const std::vector<HistoryEntry>& history() const override { return history_; }
  HistoryEntry* last_entry() { return history_.empty() ? nullptr : &history_.back(); }

  // Half-moves since the last capture or pawn move, counted from the start position.
  int FiftyCounter() const override;
  // The current position has occurred twice before with the same side to move
  // since the last capture or pawn move.
  bool IsThreefoldRepetition() const;

  // True when castling moves are written king-takes-rook: the Chess960 option
  // is on, or the start position is not the standard array.
  bool UsesChess960Notation(bool chess960Option) const;

  // The side the engine plays (kWhite, kBlack) or kNoSide. It is kept apart
  // from the player names: in self-play both names may carry the engine's.
  int engine_side = kNoSide;
  std::string white_name;
  std::string black_name;
  int ponder_count = 0;
  GameTags tags;

  // The book's view.
  int EngineSide() const override { return engine_side; }
  const std::string& WhiteName() const override { return white_name; }
  const std::string& BlackName() const override { return black_name; }
  GameResult Result() const override { return tags.result; }

  // The search's view.
  void AppendKeysBeforeMoves(std::vector<uint64_t>& keys) const override;
  Move LastMove() const override { return history_.empty() ? kEmptyMove : history_.back().move; }
  bool LastMoveIsPredicted() const override { return !history_.empty() && history_.back().kind == kPonderMove; }
  EpdRecord PositionBeforeLastMove() const override { return PositionAt(PlyCount() - 1); }

 private:
  EpdRecord start_;
  EpdRecord current_;
  std::vector<HistoryEntry> history_;
};

}  // namespace velmora
