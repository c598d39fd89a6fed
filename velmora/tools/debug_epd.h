#pragma once
// The debugging search of one configured position ("DEBUG_EPD" in the ini
// file), and the engine's own list of debugging positions.
#include <string>
#include <vector>

#include "tools/tool_context.h"

namespace velmora {

// 35 EPD lines with "bm", kept with the debugging tool.
const std::vector<std::string>& debug_epd_positions();

// The depth actually searched: 1 to 99.
int debug_epd_depth(int requested);

// Searches the EPD text to the depth without a time limit; a text that is not
// a position is reported as "Failed to load: " and the text.
void debug_epd(const ToolContext& tools, const std::string& text, int depth);

}  // namespace velmora
