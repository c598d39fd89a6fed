#pragma once
// What the banner says about the machine: processors, vendor, clock speed,
// memory, and where the running program lives.
#include <string>

namespace velmora {

int processor_count();
std::string processor_vendor();   // e.g. "GenuineIntel", "AuthenticAMD"; empty when unknown
int processor_mhz();              // 0 when unknown
long long total_memory_kib();     // 0 when unknown
std::string program_path();       // full path of the running executable

}  // namespace velmora
