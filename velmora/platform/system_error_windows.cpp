#include "platform/system_error.h"

#include <windows.h>

namespace velmora {

std::string last_system_error() {
  const DWORD code = GetLastError();
  char text[512];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                                MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, sizeof text, nullptr);
  // The system's texts end in ".\r\n"; messages go on after them on the same line.
  while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r' || text[length - 1] == '.')) --length;
  if (length == 0) return "system error " + std::to_string(code);
  return std::string(text, length);
}

}  // namespace velmora
