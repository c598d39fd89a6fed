#include "platform/clock.h"

#include <windows.h>
// After windows.h, which it needs.
#include <mmsystem.h>

namespace velmora {
namespace {

// The high-resolution counter: the system's tick counter moves in steps of
// 10 to 16 ms, too coarse for centisecond clocks.
uint64_t counter_frequency() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart > 0 ? static_cast<uint64_t>(frequency.QuadPart) : 1;
}

}  // namespace

uint64_t tick_ms() {
  static const uint64_t frequency = counter_frequency();
  LARGE_INTEGER now{};
  QueryPerformanceCounter(&now);
  const uint64_t count = static_cast<uint64_t>(now.QuadPart);
  return count / frequency * 1000 + count % frequency * 1000 / frequency;
}

double seconds_now() { return static_cast<double>(tick_ms()) / 1000.0; }

void sleep_ms(int milliseconds) {
  // Without a finer timer period a 1 ms sleep lasts a whole system tick.
  static const bool fineTimer = timeBeginPeriod(1) == TIMERR_NOERROR;
  (void)fineTimer;
  Sleep(milliseconds < 0 ? 0 : static_cast<DWORD>(milliseconds));
}

double thread_cpu_seconds() {
  FILETIME created, ended, kernel, user;
  if (!GetThreadTimes(GetCurrentThread(), &created, &ended, &kernel, &user)) return 0;
  const auto hundreds_of_ns = [](const FILETIME& time) {
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  return static_cast<double>(hundreds_of_ns(kernel) + hundreds_of_ns(user)) / 1e7;
}

WallTime wall_time_now() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond, local.wMilliseconds};
}

}  // namespace velmora
