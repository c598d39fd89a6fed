/*
 * Windows clocks: the performance counter for seconds, the tick count for milliseconds, the file
 * time for wall seconds and GetLocalTime for the calendar.
 */
#include "platform/clock.h"

#include <windows.h>

namespace mq::platform {
namespace {

double counter_frequency() {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(frequency.QuadPart);
}

}  // namespace

double seconds_now() {
  // Queried once, on the first call.
  static const double frequency = counter_frequency();
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  return static_cast<double>(count.QuadPart) / frequency;
}

// Milliseconds since system start, from a coarser clock than seconds_now.
std::int64_t milliseconds_now() { return static_cast<std::int64_t>(GetTickCount64()); }

std::int64_t unix_seconds() {
  // File times count 100 ns steps from 1601-01-01.
  constexpr std::int64_t kFrom1601To1970 = 116444736000000000;
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  // The two 32-bit halves are joined into one count; subtracting the offset and dividing by ten
  // million steps per second gives seconds.
  const std::int64_t ticks =
      static_cast<std::int64_t>((static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime);
  return (ticks - kFrom1601To1970) / 10000000;
}

// Negative waits become zero.
void sleep_ms(int ms) { Sleep(ms > 0 ? static_cast<DWORD>(ms) : 0); }

LocalTime local_time_now() {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

}  // namespace mq::platform
