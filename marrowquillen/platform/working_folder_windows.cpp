#include "platform/working_folder.h"

#include <windows.h>

#include <string>

namespace mq::platform {
namespace {

// A file can be made in the folder: the only sure test of write access on
// Windows, where folder attributes do not tell.
bool can_write_here() {
  wchar_t name[MAX_PATH];
  if (GetTempFileNameW(L".", L"mqf", 0, name) == 0) return false;
  DeleteFileW(name);
  return true;
}

bool make_folder(const std::wstring& path) {
  return CreateDirectoryW(path.c_str(), nullptr) != 0 || GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace

void settle_working_folder(const char* program) {
  if (can_write_here()) return;
  wchar_t base[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"LOCALAPPDATA", base, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  std::wstring folder(base, length);
  folder += L'\\';
  for (const char* c = program; *c; ++c) folder += static_cast<wchar_t>(*c);
  if (make_folder(folder)) SetCurrentDirectoryW(folder.c_str());
}

}  // namespace mq::platform
