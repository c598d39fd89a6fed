#pragma once
// Running an EPD test file: every position is searched for a fixed time and
// the move found is judged against its "bm" or "am" moves.
#include <string>
#include <vector>

#include "tools/tool_context.h"

namespace velmora {

// The file of the diagram analysis mode; its runs are not added to "tests.log".
inline constexpr const char* kDiagramFileName = "EPD2DIAG.EPD";
inline constexpr const char* kTestsLogName = "tests.log";

struct Judgement {
  bool test_position = false;  // the record has "bm" or "am"
  bool solved = false;
  std::string text;            // "Qg6 has been found", "Failed to avoid Rxb2", ...
};

// With "bm" the move must be one of them (the "am" list is then not looked
// at); with "am" only it must be none of those.
Judgement judge_move(const EpdRecord& record, Move found);

// The moves in SAN, separated by blanks.
std::string moves_text(const EpdRecord& record, const std::vector<Move>& moves);

// Searches every position of the file for `seconds` each (ending a position
// after `consecutive` solving iterations when not 0) and prints the verdicts
// as they come. Returns one time per position read: the time to solution in
// seconds, -1 when not solved. A missing file gives a message and no times.
std::vector<double> run_epd_test(const ToolContext& tools, const std::string& file, double seconds, int consecutive);

}  // namespace velmora
