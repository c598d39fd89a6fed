#pragma once
// What the system itself says about the processor, for the fields the
// identification instruction could not give. Used by cpu_info.cpp only.
#include "platform/cpu_info.h"

namespace mq::platform {

void describe_from_system(CpuInfo& info);

}  // namespace mq::platform
