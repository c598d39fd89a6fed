#pragma once
// The texts of the thinking output: score texts, variations and the lines
// printed for the console, xboard and UCI.
#include <cstdint>
#include <string>

#include "position/move.h"
#include "position/position.h"

namespace velmora {

// Console and xboard: centipawns, or 32767 minus the mate distance in moves
// (negated for a mate against); -32767 for no score.
std::string score_text(int score);
// UCI: "cp 25", "mate 3", "mate -2".
std::string uci_score_text(int score);
// A score as the diagram mode, the whisper line and the book lines write it:
// pawns with up to five decimals ("1.0", "0.25"), or "Mat03" / "-Mat02" for mates.
std::string eval_text(int score);

// The variation from `root` in SAN, moves separated by blanks. A move that is
// not legal where it stands ends the text.
std::string variation_san(const EpdRecord& root, const Move* moves, int count);
// The same in coordinate notation with the given castling style.
std::string variation_coordinates(const EpdRecord& root, const Move* moves, int count, int castleStyle);

struct ThinkingLine {
  int depth = 0;
  const char* marker = ". ";  // "->" for the final line of an iteration
  int score = 0;
  double elapsed = 0;          // seconds
  bool centiseconds = false;   // the time is written in centiseconds (xboard), else in seconds
  int64_t nodes = 0;
  std::string predicted;       // the move pondered on, empty when not pondering
  std::string san;             // the variation
};
// Console and xboard; empty when nothing is to be printed. `wrap` cuts lines
// of 80 characters and more for a terminal.
std::string format_thinking_line(const ThinkingLine& line, bool wrap);
std::string format_fail_high_line(int depth, int alphaScore, double elapsed, bool centiseconds, int64_t nodes,
                                  const std::string& predicted, const std::string& sanMove);
// Long console lines: cut at the first blank at or after column 74, the rest
// continued after 26 blanks.
std::string wrap_console_line(std::string text);

int64_t nodes_per_second(int64_t nodes, double seconds);

}  // namespace velmora
