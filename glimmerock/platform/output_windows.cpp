/*
 * Writes a line to the standard output handle, looping until every byte is out, and silently gives
 * up when a write fails or writes nothing.
 */
#include "platform/output.h"

#include <windows.h>

namespace glimmerock {
void write_line(std::string text) {
  text += '\n';
  static const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    DWORD written = 0;
    if (!WriteFile(handle, data, DWORD(left), &written, nullptr) || written == 0) return;  // reader gone
    data += written;
    left -= written;
  }
}
}  // namespace glimmerock
