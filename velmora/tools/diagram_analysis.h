#pragma once
// The diagram analysis mode of the command line: the positions of
// "EPD2DIAG.EPD" are searched, and with a time per position the score and
// variation of the last one are left in "./lpe.ini" for the program that
// asked for them.
#include <functional>
#include <string>

#include "tools/tool_context.h"

namespace velmora {

inline constexpr const char* kDiagramIniName = "./lpe.ini";

// The seconds per position given after the mode's argument: 1 to 599, else 0
// (no time limit).
int diagram_seconds(const char* argument);

// With `seconds` 0 the positions are searched without a time limit and
// `waitForKey` runs at the end; otherwise "EVAL" and "PV" of section
// "Common" in `iniFile` are written (PV emptied first, so a run that dies
// leaves no stale variation).
void run_diagram_analysis(const ToolContext& tools, int seconds, const std::function<void()>& waitForKey,
                          const std::string& iniFile = kDiagramIniName);

}  // namespace velmora
