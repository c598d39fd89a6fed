/*
 * Windows: feature flags from IsProcessorFeaturePresent, and the brand from the registry entry of
 * processor 0.
 */
#include "platform/cpu_info_system.h"

#include <windows.h>

namespace mq::platform {

void describe_from_system(CpuInfo& info) {
  info.sse = IsProcessorFeaturePresent(PF_XMMI_INSTRUCTIONS_AVAILABLE) != 0;
  info.sse2 = IsProcessorFeaturePresent(PF_XMMI64_INSTRUCTIONS_AVAILABLE) != 0;
  info.sse3 = IsProcessorFeaturePresent(PF_SSE3_INSTRUCTIONS_AVAILABLE) != 0;
  char name[128];
  // In and out: the buffer size going in, the bytes stored coming back.
  DWORD size = sizeof name;
  // The brand is filled only when it is still empty.
  if (info.brand.empty() &&
      RegGetValueA(HKEY_LOCAL_MACHINE, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", "ProcessorNameString",
                   RRF_RT_REG_SZ, nullptr, name, &size) == ERROR_SUCCESS)
    info.brand = name;
}

}  // namespace mq::platform
