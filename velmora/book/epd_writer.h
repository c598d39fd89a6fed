#pragma once
// The EPD line of a position with its analysis opcodes, as the learning file,
// the book evaluation and the test tools write it.
#include <string>

#include "position/position.h"

namespace velmora {

// The four FEN fields, then, each only when present and each ended by ";":
// bm, am, id, ce, acn, acs, acd, pm, pv, pm_time. Moves are in SAN; a
// variation stops at its first move that is not legal. No trailing newline.
std::string write_epd(const EpdRecord& record);

}  // namespace velmora
