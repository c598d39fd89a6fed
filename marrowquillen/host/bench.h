#pragma once
// "bench TYPE": fixed positions searched through the normal commands, with
// the average speed at the end.
#include <string>
#include <vector>

#include "host/host.h"

namespace mq {

// Runs without the host lock held: its searches take it when they end.
void cmd_bench(Host& h, const Words& w);

// "marrowquillen bench [depth]": the PGO positions searched to a fixed depth
// on one thread, each on fresh tables, with a fixed key seed, so the node
// count is the same on every run; then "Nodes searched: N" and "Nodes/second:
// N" on lines of their own, the form engine-testing frameworks read. Returns
// the program's exit status.
int bench_from_command_line(Host& h, const char* depth_text);

// The FEN texts of every suite.
std::vector<std::string> bench_positions();

}  // namespace mq
