/*
 * POSIX clocks built on std::chrono and clock_gettime. tick_ms and seconds_now read steady_clock,
 * and wall_time_now reads system_clock as local time.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace velmora {

uint64_t tick_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

double seconds_now() { return static_cast<double>(tick_ms()) / 1000.0; }

void sleep_ms(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

double thread_cpu_seconds() {
  timespec now{};
  // A failed reading gives 0 rather than an error.
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return 0;
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

WallTime wall_time_now() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // Milliseconds come from the same reading as the seconds, so both fields agree: 1700000000123 ms
  // since the epoch gives 123.
  const int millis = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour, local.tm_min, local.tm_sec, millis};
}

}  // namespace velmora
