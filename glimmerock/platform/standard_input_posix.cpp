/*
 * Waits on descriptor 0 with poll for up to the timeout, then makes one read.
 */
#include "platform/standard_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace glimmerock {

long read_standard_input(char* buffer, size_t capacity, int timeout_ms) {
  pollfd fd{0, POLLIN, 0};
  int ready = ::poll(&fd, 1, timeout_ms);
  // A timeout or a failed poll reads nothing: 0, not the end.
  if (ready <= 0) return 0;
  ssize_t got = ::read(0, buffer, capacity);
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return 0;
  return got <= 0 ? -1 : long(got);
}

}  // namespace glimmerock
