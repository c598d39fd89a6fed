#pragma once
// Clocks: a monotonic high-resolution clock in seconds, milliseconds, the
// wall-clock time and the local calendar time.
#include <cstdint>
#include <string>

namespace mq::platform {

double seconds_now();               // monotonic, for elapsed times
std::int64_t milliseconds_now();    // monotonic
std::int64_t unix_seconds();        // wall clock, the run's seed
void sleep_ms(int ms);

struct LocalTime {
  int year = 0, month = 0, day = 0;  // month and day from 1
  int hour = 0, minute = 0, second = 0;
};
LocalTime local_time_now();

}  // namespace mq::platform
