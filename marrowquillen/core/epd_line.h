#pragma once
// One line of an EPD test file: the position, the solutions after "bm" or
// "am" and the "id" name; and the colour-mirrored position for the
// evaluation's symmetry test.
#include <string>
#include <vector>

namespace mq {

struct EpdLine {
  bool ok = false;                  // a position and an operation were found
  std::string fen;                  // the tokens before "bm"/"am"
  std::vector<std::string> solutions;  // at most 19, the ";" removed
  std::string solution_text;        // the solutions as written, blank-separated
  std::string name;                 // the "id" text without its quotes
};

EpdLine parse_epd_line(const std::string& line);

// Colours exchanged and ranks reversed, side to move, castling rights and
// the en-passant square swapped with them.
std::string mirrored_fen(const std::string& fen);

}  // namespace mq
