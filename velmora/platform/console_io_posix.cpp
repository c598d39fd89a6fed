/*
 * POSIX console input and output on descriptors 0 and 1, retrying any call that a signal
 * interrupts.
 */
#include "platform/console_io.h"

#include <cerrno>
#include <unistd.h>

#include "platform/clock.h"

namespace velmora {

bool stdin_is_terminal() { return isatty(STDIN_FILENO) == 1; }

long read_stdin(char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer, capacity);
    // A result of 0 is end of input and is passed on; only EINTR leads to another read.
    if (got >= 0) return static_cast<long>(got);
    if (errno != EINTR) return -1;
  }
}

void write_stdout(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = write(STDOUT_FILENO, data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      return;  // a closed pipe or a full disk: the engine goes on without output
    }
    data += put;
    size -= static_cast<std::size_t>(put);
  }
}

void wait_for_key() {
  char key = 0;
  while (read_stdin(&key, 1) < 0) sleep_ms(1);
}

}  // namespace velmora
