#include "platform/output.h"

#include <unistd.h>

#include <cerrno>

namespace glimmerock {
void write_line(std::string text) {
  text += '\n';
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t written = ::write(1, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the reader has gone; nothing else to do
    data += written;
    left -= size_t(written);
  }
}
}  // namespace glimmerock
