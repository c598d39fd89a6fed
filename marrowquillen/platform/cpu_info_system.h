#pragma once
// What the system itself says about the processor, for the fields the
// identification instruction could not give. Used by cpu_info.cpp only.
#include <string>

#include "platform/cpu_info.h"

namespace mq::platform {

void describe_from_system(CpuInfo& info);

// `s` without its leading and trailing blanks and tabs.
inline std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") + 1 - first);
}

}  // namespace mq::platform
