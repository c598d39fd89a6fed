#pragma once
// Sorting analysed test positions into tactical, positional and endgame sets,
// keeping only those a short search gets wrong and a deep one gets right.
#include <string>

#include "tools/tool_context.h"

namespace velmora {

inline constexpr const char* kTacticalPrefix = "filtered_tactical_";
inline constexpr const char* kPositionalPrefix = "filtered_positional_";
inline constexpr const char* kEndgamePrefix = "filtered_endgame_";

// The three sets are written beside `file` (prefixes on its base name),
// replacing those of an earlier run; `analysisFile` holds the deep analysis.
void filter_epd(const ToolContext& tools, const std::string& file, const std::string& analysisFile);

}  // namespace velmora
