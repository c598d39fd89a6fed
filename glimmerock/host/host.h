#pragma once
#include <string>

namespace glimmerock {

// Start-up state: keys, the 32 MB table, default options, the start position.
void start_up();
// Reads commands and searches until "quit" or the end of input.
[[noreturn]] void run_host();

// Acts on one command line. While a search runs only the commands a search
// answers are taken ("stop", "ponderhit", "isready", "uci", quit); the
// others are kept until it has ended. Returns false for a kept line.
bool handle_command(const std::string& line, bool searching);

// One "go": the iterations, the wait for "stop" or "ponderhit" and the
// final lines.
void think(const std::string& go_parameters);

// Reads the "go" words into the time budget, target and flags.
void read_go_parameters(const std::string& text);

// The test-only fixed-depth search: iterations 1..depth without time
// control or output. Returns the nodes counted.
uint64_t search_to_depth(int depth);

}  // namespace glimmerock
