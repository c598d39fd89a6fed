#include "platform/system_info.h"

#include <windows.h>

namespace velmora {
namespace {

// The first processor's description, as the system records it at start-up.
constexpr const char* kProcessorKey = "Hardware\\Description\\System\\CentralProcessor\\0";

// Reads one value of the processor key into `data`; false when absent.
bool processor_value(const char* name, DWORD expectedType, void* data, DWORD size) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProcessorKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD type = 0;
  const bool read = RegQueryValueExA(key, name, nullptr, &type, static_cast<BYTE*>(data), &size) == ERROR_SUCCESS &&
                    type == expectedType;
  RegCloseKey(key);
  return read;
}

}  // namespace

int processor_count() {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors == 0 ? 1 : static_cast<int>(info.dwNumberOfProcessors);
}

std::string processor_vendor() {
  char vendor[256] = {};
  // One byte kept back: a stored string need not end in a zero.
  if (!processor_value("VendorIdentifier", REG_SZ, vendor, sizeof vendor - 1)) return {};
  return vendor;
}

int processor_mhz() {
  DWORD mhz = 0;
  return processor_value("~MHz", REG_DWORD, &mhz, sizeof mhz) ? static_cast<int>(mhz) : 0;
}

long long total_memory_kib() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  if (!GlobalMemoryStatusEx(&status)) return 0;
  return static_cast<long long>(status.ullTotalPhys / 1024);
}

std::string program_path() {
  char path[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  if (length == 0 || length >= sizeof path) return "?";
  return std::string(path, length);
}

}  // namespace velmora
