#pragma once
// Clocks: a monotonic high-resolution clock in seconds, milliseconds, the
// wall-clock time and the build stamp.
#include <cstdint>
#include <string>

namespace mq::platform {

double seconds_now();               // monotonic, for elapsed times
std::int64_t milliseconds_now();    // monotonic
std::int64_t unix_seconds();        // wall clock, the run's seed
void sleep_ms(int ms);

}  // namespace mq::platform
