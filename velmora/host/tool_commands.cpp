// The test and analysis tools started from the command reader and from the
// command line.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "host/command_code.h"
#include "host/engine.h"
#include "platform/clock.h"
#include "platform/console_io.h"
#include "tools/debug_epd.h"
#include "tools/diagram_analysis.h"
#include "tools/epd_study.h"
#include "tools/epd_test_run.h"
#include "tools/speed_test.h"
#include "tools/test_battery.h"
#include "tools/tool_search.h"

namespace velmora {
namespace {

constexpr int kDefaultDebugDepth = 8;
// Upper bound for the optional fourth token of the test command; values are clamped to [0, 1000].
constexpr long kMaxConsecutive = 1000;

// Seconds per position: a number from 0 (no limit) up; false for anything else.
bool read_seconds(const std::string& text, double& seconds) {
  char* end = nullptr;
  seconds = std::strtod(text.c_str(), &end);
  // end left at the start means nothing was read. Infinities, NaN and negative values are
  // rejected, while text after the number is ignored, so "5s" reads as 5.
  return end != text.c_str() && std::isfinite(seconds) && seconds >= 0;
}

}  // namespace

// The tools search through the engine's searcher, outside the game.
struct EngineTools {
  // The callback given to the search adds the searcher's last statistics to the engine's
  // cumulative totals.
  RootToolSearch search;
  // Tool output goes to the engine console; the log switch comes from the settings.
  ToolContext context;

  // The lambdas capture the engine by reference, so EngineTools lives only as a local for one
  // command.
  explicit EngineTools(Engine& engine)
      : search(engine.searcher_, [&engine] { engine.cumulative_statistics_ += engine.searcher_.last_statistics(); }),
        context{search, [&engine](const std::string& text) { engine.console_.PrintText(text); },
                engine.settings_.switches.log} {}
};

void Engine::ExecuteToolCommand() {
  EngineTools tools(*this);
  const std::size_t count = tokens_.size();
  double seconds = 0;
  switch (last_command_) {
    case kTestCode:
      // Fewer than three tokens does nothing, and no message is printed.
      if (count < 3) break;
      if (!read_seconds(tokens_[2], seconds)) {
        console_.PrintText("Error (bad number of seconds): " + tokens_[2] + "\n");
        break;
      }
      // strtol turns a non-numeric token into 0, which is then clamped, so "5000" becomes 1000.
      run_epd_test(tools.context, tokens_[1], seconds,
                   count > 3 ? static_cast<int>(std::clamp(std::strtol(tokens_[3].c_str(), nullptr, 10), 0L,
                                                           kMaxConsecutive))
                             : 0);
      idle_ = true;
      break;
    case kSpeedCode:
      speed_test(tools.context);
      break;
    case kDebugEpdCode:
      // The depth token is clamped to [-1000, 1000] before debug_epd_depth sees it; with no token
      // the depth is 8.
      debug_epd(tools.context, settings_.debug_epd,
                count > 1 ? debug_epd_depth(static_cast<int>(std::clamp(std::strtol(tokens_[1].c_str(), nullptr, 10),
                                                                       -1000L, 1000L)))
                          : kDefaultDebugDepth);
      break;
    case kEpdtestCode:
      if (count != 3) {
        console_.PrintText("Syntax : epdtest testfile.ini outputfile.ini\n");
        break;
      }
      run_epdtest(tools.context, tokens_[1], tokens_[2]);
      Quit();
    case kStudyepdCode:
      if (count != 3 || !read_seconds(tokens_[2], seconds)) {
        console_.PrintText("Syntax: stydyepd EPD_FileName ReflexionTime\n");
        break;
      }
      study_epd(tools.context, tokens_[1], seconds);
      break;
    case kBuildtestCode:
      if (count != 2) {
        console_.PrintText("Syntax: buildtest EPD_FileName\n");
        break;
      }
      build_test(tools.context, tokens_[1]);
      break;
    default:
      break;
  }
}

bool Engine::RunDiagramModeIfAsked(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    // Only the first argument equal to kDiagramFileName starts the analysis; the one after it, if
    // any, goes to diagram_seconds.
    if (std::strcmp(argv[i], kDiagramFileName) != 0) continue;
    EngineTools tools(*this);
    // The callback flushes the console before waiting for a key, so the output is visible while
    // the program waits.
    run_diagram_analysis(tools.context, diagram_seconds(i + 1 < argc ? argv[i + 1] : nullptr), [this] {
      console_.Flush();
      wait_for_key();
    });
    console_.Flush();
    // true tells the caller that diagram mode ran.
    return true;
  }
  return false;
}

}  // namespace velmora
