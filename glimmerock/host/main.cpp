/*
 * Runs the benchmark when the first argument is "bench", and otherwise the UCI command loop.
 */
#include <cstring>

#include "host/benchmark.h"
#include "host/host.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "bench") == 0) return glimmerock::bench_command(argc > 2 ? argv[2] : nullptr);
  glimmerock::start_up();
  glimmerock::run_host();
}
