#pragma once
// King and pawn against king: every position's result from a table built by
// retrograde analysis, and the walk of the "kpk" command that writes the
// positions in which exactly one move keeps the result.
#include <functional>
#include <string>

namespace mq {

// Calls `out` with one EPD line per position whose result only one move keeps.
void write_kpk_positions(const std::function<void(const std::string&)>& out);

}  // namespace mq
