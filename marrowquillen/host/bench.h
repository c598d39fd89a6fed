#pragma once
// "bench TYPE": fixed positions searched through the normal commands, with
// the average speed at the end.
#include <string>
#include <vector>

#include "host/host.h"

namespace mq {

// Runs without the host lock held: its searches take it when they end.
void cmd_bench(Host& h, const Words& w);

// The FEN texts of every suite.
std::vector<std::string> bench_positions();

}  // namespace mq
