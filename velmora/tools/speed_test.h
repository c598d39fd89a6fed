#pragma once
// The speed benchmark: a fixed middle-game position searched for 30 seconds;
// each run adds a line to "speed.log".
#include <cstdint>

#include "tools/tool_context.h"

namespace velmora {

inline constexpr const char* kSpeedLogName = "speed.log";

// Nodes per second of the run, 0 when no time could be measured.
int64_t speed_test(const ToolContext& tools);

}  // namespace velmora
