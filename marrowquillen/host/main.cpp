/*
 * Starts the engine. Given "bench" as the first argument, it runs the benchmark and exits with its
 * status. Otherwise it passes each input line to run_command until input ends or a quit command is
 * read. In both cases it shuts the searches down and flushes output before returning.
 */
#include <cstring>

#include "host/bench.h"
#include "host/host.h"
#include "host/search_host.h"
#include "host/trace.h"
#include "platform/console.h"
#include "platform/crash_report.h"

int main(int argc, char** argv) {
  mq::platform::install_crash_handler("Marrowquillen");
  static mq::Host host;
  mq::start_up(host);
  if (argc > 1 && std::strcmp(argv[1], "bench") == 0) {
    const int status = mq::bench_from_command_line(host, argc > 2 ? argv[2] : nullptr);
    mq::shut_down_searches();
    mq::platform::flush_out();
    return status;
  }
  std::string line;
  for (;;) {
    mq::trace(2, "Waiting for input");
    const auto result = mq::platform::read_line(line, 5000);
    if (result == mq::platform::ReadResult::kEnd) break;
    if (result == mq::platform::ReadResult::kLineWithoutNewline)
      mq::trace(2, "WARNING: no newline in input (%s)", line.c_str());
    mq::trace(2, "Got <%s>", line.c_str());
    if (!mq::run_command(host, line)) break;
  }
  mq::shut_down_searches();
  mq::platform::flush_out();
  return 0;
}
