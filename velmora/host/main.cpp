#include <cstring>

#include "host/engine.h"
#include "tools/search_benchmark.h"

namespace {

// Built before main() runs and never destroyed: the program ends through
// Engine::Quit while the reader and ticker threads still run.
velmora::Engine& engine = *new velmora::Engine;

}  // namespace

int main(int argc, char** argv) {
  // The benchmark searches on its own tables; the engine object stays idle.
  if (argc > 1 && std::strcmp(argv[1], "bench") == 0) return velmora::run_bench_command(argc > 2 ? argv[2] : nullptr);
  return engine.Run(argc, argv);
}
