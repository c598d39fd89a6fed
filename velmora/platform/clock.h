#pragma once
// Clocks of the engine: a monotonic millisecond tick for every timing, and the
// wall-clock date and time for log names, time stamps and game tags.
#include <cstdint>

namespace velmora {

// Milliseconds of a monotonic clock with an arbitrary origin.
uint64_t tick_ms();

// The same clock in seconds.
double seconds_now();

void sleep_ms(int milliseconds);

// Processor time used by the calling thread, in seconds (benchmarks on a
// shared machine).
double thread_cpu_seconds();

struct WallTime {
  int year, month, day, hour, minute, second, millisecond;
};
WallTime wall_time_now();

}  // namespace velmora
