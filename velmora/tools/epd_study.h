#pragma once
// Deep analysis of EPD files and the building of new test sets from them.
// The analysis of "dir/name.epd" goes to "dir/analyzed_name.epd"; positions
// found there already are not analysed again, so an interrupted run resumes.
#include <string>

#include "tools/tool_context.h"

namespace velmora {

inline constexpr const char* kAnalyzedPrefix = "analyzed_";

// Searches every position of the file for `seconds` and adds each result
// deep enough to be learned to the analysis file.
void study_epd(const ToolContext& tools, const std::string& file, double seconds);

// Cleans the file (duplicates and lines without "bm" removed), analyses for
// two minutes each the positions that a short search does not solve, then
// sorts the file's positions with filter_epd.
void build_test(const ToolContext& tools, const std::string& file);

}  // namespace velmora
