#pragma once
#include <cstdint>

namespace glimmerock {
// Milliseconds on a steady clock.
uint32_t now_ms();
}
