/*
 * Gathers machine facts on Linux: the processor's vendor and clock from /proc/cpuinfo, total
 * memory from /proc/meminfo, the program's path from the /proc/self/exe link. Each lookup reopens
 * its file and takes the first matching line, so with several processors the first one's values
 * are given.
 */
#include "platform/system_info.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <unistd.h>

namespace velmora {
namespace {

// Value of the first "key : value" line of a /proc file whose key starts with `key`.
std::string proc_value(const char* file, const std::string& key) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, key.size(), key) != 0) continue;
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    const auto start = line.find_first_not_of(" \t", colon + 1);
    return start == std::string::npos ? std::string() : line.substr(start);
  }
  return {};
}

}  // namespace

int processor_count() {
  const unsigned n = std::thread::hardware_concurrency();
  // A zero from hardware_concurrency means unknown; one processor is reported then.
  return n == 0 ? 1 : static_cast<int>(n);
}

std::string processor_vendor() { return proc_value("/proc/cpuinfo", "vendor_id"); }

int processor_mhz() {
  const std::string mhz = proc_value("/proc/cpuinfo", "cpu MHz");
  // atoi stops at the point: "2893.204" gives 2893.
  return mhz.empty() ? 0 : std::atoi(mhz.c_str());
}

long long total_memory_kib() {
  const std::string total = proc_value("/proc/meminfo", "MemTotal");
  // The value reads like "16318540 kB"; atoll stops at the space, leaving KiB.
  return total.empty() ? 0 : std::atoll(total.c_str());
}

std::string program_path() {
  char path[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "?";
  return std::string(path, static_cast<std::size_t>(n));
}

}  // namespace velmora
