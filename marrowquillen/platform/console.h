#pragma once
// Standard input and output of the engine: lines read with a length limit,
// whole lines written under one lock so threads never interleave them.
#include <string>

namespace mq::platform {

enum class ReadResult { kLine, kLineWithoutNewline, kEnd };

// Reads one line of at most `limit` characters (the rest of a longer line
// follows as the next line). The line feed is removed.
ReadResult read_line(std::string& line, std::size_t limit);

bool stdout_is_terminal();

// Writes text (normally whole lines) at once.
void write_out(const std::string& text);
void flush_out();

}  // namespace mq::platform
