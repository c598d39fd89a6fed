#pragma once
// The board dump of "print": bitboards, counters, keys, FEN and a diagram.
#include <string>

#include "core/board.h"

namespace mq {

struct DumpCounters {
  int positions_played = 0;  // "Half Move"
  int full_move = 1;
  int eval = 0;  // static evaluation of the position
};

// `colour` adds terminal colours to the diagram (console only).
std::string board_dump(const Board& b, const DumpCounters& counters, bool colour);

}  // namespace mq
