/*
 * Milliseconds from steady_clock, cut to 32 bits so the count wraps around.
 */
#include "platform/clock.h"

#include <chrono>

namespace glimmerock {
uint32_t now_ms() {
  using namespace std::chrono;
  return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
}  // namespace glimmerock
