#pragma once
// Reading games from PGN files, one after the other. Every game begins at a
// line with an "[Event" tag; the seven main tags must follow in their order.
// Malformed input (over-long lines, broken or missing tags, a bad FEN, an
// unclosed comment or variation, an illegal move) costs only the game it is
// in: the game is skipped or cut with a message and reading goes on with the
// next one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "book/book_messages.h"
#include "book/text_lines.h"
#include "position/move.h"
#include "position/position.h"

namespace velmora {

struct PgnMove {
  Move move = kEmptyMove;
  int annotation = 0;  // the book's annotation codes
};

struct PgnGame {
  std::string event, site, date, round, white, black, result;
  int white_elo = 0;
  int black_elo = 0;
  EpdRecord start;  // the standard start or the FEN tag's position
  std::vector<PgnMove> moves;
};

// Where a game of the file lies, for the messages.
struct PgnWhere {
  std::string file;
  int game = 0;  // counted from 1
};

// The moves of a move text from `start`: move numbers, results, glyphs,
// comments and variations are passed over; "0-0" reads as "O-O" and "e.p."
// is ignored. The first token that is no legal move ends the reading with a
// message; so do an unclosed comment or variation, after the moves before it.
// At most `maxMoves` moves are read.
std::vector<PgnMove> read_move_text(const EpdRecord& start, const std::string& text, const MessageOut& out,
                                    std::size_t maxMoves = SIZE_MAX);

class PgnReader {
 public:
  // Joined move text beyond this is cut.
  static constexpr std::size_t kMaxMoveText = 50000;

  explicit PgnReader(const std::string& path);
  bool ok() const { return lines_.ok(); }
  // A read error part-way through the file (or no file at all).
  bool failed() const { return lines_.failed(); }

  enum class Outcome { kRead, kNotRead, kEnd };
  // Reads the game of the next "[Event" line. kNotRead: the game was skipped
  // (with a message when it was malformed) or had no move. kEnd: no game is
  // left. At most `maxMoves` moves of each game are read: callers that use
  // only the first moves save the rest of the work.
  Outcome Next(PgnGame& game, const MessageOut& out, std::size_t maxMoves = SIZE_MAX);

 private:
  bool ReadTags(PgnGame& game, const MessageOut& out);
  bool ReadMoveText(std::string& text, const MessageOut& out);
  void Report(const MessageOut& out, const char* what, const char* reason) const;

  TextLineReader lines_;
  PgnWhere where_;
};

// True for a line that starts a game: it has an "[Event" tag (not "[EventDate").
bool starts_pgn_game(const std::string& line);

// The number of games of a PGN file; nothing when it cannot be read through.
std::optional<int> count_pgn_games(const std::string& path);

// The engine's name as it writes it in its games: "Velmora" or "DeepVelmora",
// alone or followed by a blank and its version number; case does not matter.
bool is_engine_player(const std::string& name);

}  // namespace velmora
