/*
 * Milliseconds since system start: the 64-bit tick count cut to 32 bits.
 */
#include "platform/clock.h"

#include <windows.h>

namespace glimmerock {
uint32_t now_ms() { return uint32_t(GetTickCount64()); }
}  // namespace glimmerock
