#pragma once
// Name of the session log: "log/velmYYYYMMDD_NNN.log", the first index of the
// day whose file does not exist yet (999 when all are taken).
#include <string>

#include "platform/clock.h"

namespace velmora {

// Creates the "log" folder inside `folder` when needed and returns the path of
// the log file to open, relative to `folder` the same way `folder` is given.
std::string choose_log_file_name(const WallTime& today, const std::string& folder = ".");

}  // namespace velmora
