#pragma once
// The raw read of standard input beneath the line reader: whatever bytes
// are waiting, without ever blocking longer than asked.
#include <cstddef>

namespace glimmerock {

// Reads into buffer what standard input has ready, waiting up to
// timeout_ms (0: just looks) for something to arrive. Returns the number of
// bytes read, 0 when nothing came in time, -1 at the end of input or on an
// error that ends it.
long read_standard_input(char* buffer, size_t capacity, int timeout_ms);

}  // namespace glimmerock
