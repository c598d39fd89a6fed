#pragma once
// Processor description for the start-up banner: the identification
// instruction where it exists, the system's description otherwise.
#include <string>

namespace mq::platform {

struct CpuInfo {
  std::string brand;        // empty when unknown
  bool has_cache_leaf = false;
  int l2_kb = 0, l2_associativity = 0, line_size = 0;
  bool sse = false, sse2 = false, sse3 = false;
};

CpuInfo read_cpu_info();

}  // namespace mq::platform
