#pragma once
// Reads a PGN file one game at a time, as blank-separated tokens. The moves
// are replayed from the start position; a token that names no legal move
// ends the game's move list.
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "core/types.h"

namespace mq {

struct PgnGame {
  std::string white, black;  // at most 20 characters each
  std::string eco;           // at most 5 characters
  int white_elo = 0, black_elo = 0;
  bool has_white_elo = false, has_black_elo = false;
  int result = -1;            // 2 "1-0", 0 "0-1", 1 "1/2-1/2", -1 otherwise
  bool has_fen = false;       // a FEN or Annotator tag: the moves are not read
  int plies = 0;              // moves played, stored or not
  std::vector<BitMove> moves; // the first kMaxStoredMoves of them
};

class PgnReader {
 public:
  static constexpr std::size_t kMaxStoredMoves = 600;
  static constexpr std::size_t kMaxName = 20;
  static constexpr std::size_t kMaxEco = 5;

  explicit PgnReader(std::istream& in) : in_(in) {}
  // The next game, or false at the end of the file (a game whose result
  // token is missing ends there).
  bool next(PgnGame& game);

 private:
  bool token(std::string& t);
  std::string tag_value(std::string first);
  void read_moves(PgnGame& game, std::string t);

  std::istream& in_;
  std::string pending_;  // a token read ahead (the first tag of the next game)
  bool has_pending_ = false;
};

}  // namespace mq
