#include <cstring>

#include "host/engine.h"
#include "platform/working_folder.h"
#include "tools/search_benchmark.h"

namespace {

// Before the engine below reads its ini file and opens its other files.
[[maybe_unused]] const bool working_folder_settled = (velmora::settle_working_folder("velmora"), true);

// Built before main() runs and never destroyed: the program ends through
// Engine::Quit while the reader and ticker threads still run.
velmora::Engine& engine = *new velmora::Engine;

}  // namespace

int main(int argc, char** argv) {
  // The benchmark searches on its own tables; the engine object stays idle.
  if (argc > 1 && std::strcmp(argv[1], "bench") == 0) return velmora::run_bench_command(argc > 2 ? argv[2] : nullptr);
  return engine.Run(argc, argv);
}
