#pragma once
// The one output routine for diagnostics: a message of level L is written
// only when L <= TraceLevel; levels 2 and 3 carry the thread and a time stamp.
#include <atomic>
#include <string>

namespace mq {

extern std::atomic<int> g_trace_level;

// printf-style text, written as one whole line (a line feed is added).
[[gnu::format(printf, 2, 3)]] void trace(int level, const char* format, ...);
// At TraceLevel 3 every traced message is also appended to the dump log,
// whose dated name is made when the level is set to 3 and at "ucinewgame".
void new_trace_log_name();

// Protocol output: always written, as whole lines.
[[gnu::format(printf, 1, 2)]] void print_line(const char* format, ...);
void print_text(const std::string& text);

}  // namespace mq
