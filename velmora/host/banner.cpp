/*
 * Builds the start-up banner text. describe_this_machine gathers processor count, vendor, speed,
 * memory and program path from the platform layer. processor_text and memory_megabytes turn those
 * values into words and a whole number. build_banner joins them with the engine name, author,
 * contact and web page.
 */
#include "host/banner.h"

#include <cstdio>
#include <cstdlib>

#include "platform/system_info.h"

namespace velmora {
namespace {

constexpr const char* kAuthor = "the Velmora developers";
constexpr const char* kContact = "velmora@example.org";
constexpr const char* kWebPage = "https://velmora.example.org";

// A count of 2 gives "dual " and 4 gives "quadri ". A count of 3, or 5 and above, gives the count
// with an x, as "8x ". A count of 1 or less gives nothing. The 4 case is tested before the >= 3
// case so that it keeps its word.
std::string count_prefix(int processors) {
  if (processors == 2) return "dual ";
  if (processors == 4) return "quadri ";
  if (processors >= 3) return std::to_string(processors) + "x ";
  return "";
}

}  // namespace

MachineDescription describe_this_machine() {
  return {processor_count(), processor_vendor(), processor_mhz(), total_memory_kib(), program_path()};
}

std::string processor_text(const MachineDescription& machine) {
  std::string text = count_prefix(machine.processors);
  // Every processor this program runs on is of the Pentium class or later.
  text += machine.vendor.find("AMD") != std::string::npos ? "AMD" : "Intel";
  // Speeds beyond five digits either way are left out of the text entirely.
  if (std::abs(machine.mhz) <= 99999) {
    char speed[32];
    std::snprintf(speed, sizeof speed, " %dMhz", machine.mhz);
    text += speed;
  }
  return text;
}

int memory_megabytes(long long memoryKib) {
  long long megabytes = memoryKib / 1024;
  // An odd count is bumped up by one: 3,000,000 KiB gives 2929 MB, which becomes 2930.
  if (megabytes % 2 != 0) ++megabytes;
  return static_cast<int>(megabytes);
}

std::string build_banner(const std::string& engineFullName, const MachineDescription& machine) {
  char first[512];
  // snprintf cuts the first line short if a very long processor text would overflow the 512-byte
  // buffer.
  std::snprintf(first, sizeof first, " on a %s with %dMB of RAM\n", processor_text(machine).c_str(),
                memory_megabytes(machine.memory_kib));
  return engineFullName + first + "By " + kAuthor + " (" + kContact + ").\n" +
         "Application name : " + machine.program_path + "\n" + "New versions are published on " +
         kWebPage + "\n";
}

}  // namespace velmora
