// Banner, processor report and the commands every run starts with.
#include <cstdlib>
#include <string>

#include "core/version.h"
#include "host/host.h"
#include "host/search_host.h"
#include "host/trace.h"
#include "platform/clock.h"
#include "platform/cpu_info.h"

namespace mq {

namespace {
const char* yes_no(bool b) { return b ? "Yes" : "No"; }
}

// Prints the banner and processor report, creates one search thread, then sends the start commands
// through run_command, as if they had been typed.
void start_up(Host& host) {
  const std::string dashes = "+" + std::string(48, '-') + "+";
  const std::string empty = "|" + std::string(48, ' ') + "|";
  print_line("%s", dashes.c_str());
  print_line("%s", empty.c_str());
  print_line("|              Marrowquillen %s                |", kVersion);
  print_line("%s", empty.c_str());
  print_line("%s", dashes.c_str());
  print_line("%s", "");
  print_line("  Compiled on %s at %s", __DATE__, __TIME__);
  print_line("  Written by Tarnel Voss");
  print_line("  UCI compatible chess engine");
  print_line("  Type HELP for available commands");
  print_line("%s", "");
  const platform::CpuInfo cpu = platform::read_cpu_info();
  print_line("CPU info:");
  if (!cpu.brand.empty()) print_line("  %s", cpu.brand.c_str());
  // The cache and SSE lines are printed only when the processor reported its cache leaf.
  if (cpu.has_cache_leaf) {
    print_line("  L2 Cache Size = %dK", cpu.l2_kb);
    print_line("  L2 Associativity = %d", cpu.l2_associativity);
    print_line("  Cache Line Size = %d", cpu.line_size);
    print_line("  SSE/SSE2/SSE3 = %s/%s/%s", yes_no(cpu.sse), yes_no(cpu.sse2), yes_no(cpu.sse3));
  }
  print_line("%s", dashes.c_str());
  print_line("%s", "");
  // The thread exists before any start command runs.
  set_thread_count(1);

  // The seed is the clock in seconds, so two runs started within the same second get the same
  // seed.
  host.seed = static_cast<unsigned>(platform::unix_seconds());
  trace(2, "Seed = %u", host.seed);
  const Options& o = host.options;
  // The seed command comes first; the setoption lines repeat the current option values, so each
  // value goes through the command path once at start.
  const std::string commands[] = {
      "seed " + std::to_string(host.seed),
      "ucinewgame",
      "st 5",
      "sd 150",
      "setoption name hash value " + std::to_string(o[kHash]),
      "setoption name pawnhash value " + std::to_string(o[kPawnHash]),
      "setoption name evalhash value " + std::to_string(o[kEvalHash]),
      std::string("setoption name ponder value ") + (o[kPonder] ? "true" : "false"),
      "setoption name tracelevel value " + std::to_string(o[kTraceLevel]),
      std::string("setoption name ownbook value ") + (o[kOwnBook] ? "true" : "false"),
  };
  for (const std::string& command : commands) run_command(host, command);
}

}  // namespace mq
