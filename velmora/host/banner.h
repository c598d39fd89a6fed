#pragma once
// The start-up banner: engine name, machine, author and program path.
#include <string>

namespace velmora {

struct MachineDescription {
  int processors = 1;
  std::string vendor;
  int mhz = 0;
  long long memory_kib = 0;
  std::string program_path;
};

MachineDescription describe_this_machine();

// "dual AMD 2400Mhz" and the like.
std::string processor_text(const MachineDescription& machine);
// Total memory in MB, rounded up to an even number.
int memory_megabytes(long long memoryKib);

std::string build_banner(const std::string& engineFullName, const MachineDescription& machine);

}  // namespace velmora
