#pragma once
// Raw standard input/output for the console: unbuffered block reads, one write
// per flush, and the terminal test that chooses between console and xboard mode.
#include <cstddef>

namespace velmora {

bool stdin_is_terminal();

// Reads at most `capacity` bytes. Returns the count, 0 at end of input, -1 on error.
long read_stdin(char* buffer, std::size_t capacity);

void write_stdout(const char* data, std::size_t size);

// Waits for one key on a terminal (one byte from a pipe or file); returns at
// once when the input has ended.
void wait_for_key();

}  // namespace velmora
