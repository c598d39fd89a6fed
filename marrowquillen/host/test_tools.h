#pragma once
// Console test tools: "test" (an EPD suite through the search) and
// "testeval" (the evaluation's lazy margins and colour symmetry).
#include "host/host.h"

namespace mq {

// Both run without the host lock held: "test" starts searches, whose end
// takes it.
void cmd_test(Host& h, const Words& w);
void cmd_testeval(Host& h, const Words& w);
// King-and-pawn positions with a single move that keeps the result, as EPD.
void cmd_kpk(Host& h, const Words& w);

}  // namespace mq
