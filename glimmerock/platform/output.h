#pragma once
#include <string>

namespace glimmerock {
// Writes the text and a line feed to standard output in one write, so a
// line is never split by other output.
void write_line(std::string text);
}
