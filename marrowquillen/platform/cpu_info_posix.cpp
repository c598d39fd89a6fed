/*
 * Reads /proc/cpuinfo for the brand and the SSE flags.
 */
#include "platform/cpu_info_system.h"

#include <fstream>
#include <sstream>
#include <string>

namespace mq::platform {

void describe_from_system(CpuInfo& info) {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::string key = trim(line.substr(0, colon)), value = trim(line.substr(colon + 1));
    if (key == "model name" && info.brand.empty()) info.brand = value;
    // Only the first flags line is read; a model name after it is not seen. Linux lists SSE3 as
    // "pni".
    if (key == "flags") {
      std::istringstream words(" " + value + " ");
      std::string w;
      while (words >> w) {
        // Whole words are compared, so a longer flag that contains "sse" does not match.
        info.sse |= w == "sse";
        info.sse2 |= w == "sse2";
        info.sse3 |= w == "pni";
      }
      break;
    }
  }
}

}  // namespace mq::platform
