/*
 * Formats diagnostic and protocol text and sends it to the console, filtering diagnostics by the
 * trace level and copying them to a dump log at level 3 and above. The log name is shared under
 * g_log_lock between new_trace_log_name and each append.
 */
#include "host/trace.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "host/statistics.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/thread_id.h"

namespace mq {

// Read relaxed before every message, so a change shows up in the calls that follow.
std::atomic<int> g_trace_level{0};

namespace {
// Guards the log's name and its appends (a mutex: it is held across file
// calls, which a spinning thread would wait through).
std::mutex g_log_lock;
std::string g_log_name;

void append_to_log(const std::string& line) {
  std::lock_guard<std::mutex> guard(g_log_lock);
  // Without a name nothing is logged.
  if (g_log_name.empty()) return;
  // The file is opened for each line and closed again, so each line is flushed as it is written.
  if (std::FILE* f = std::fopen(g_log_name.c_str(), "ab")) {
    std::fwrite(line.data(), 1, line.size(), f);
    std::fclose(f);
  }
}

std::string format_text(const char* format, va_list args) {
  char buffer[1024];
  va_list copy;
  // The first vsnprintf consumes args; the copy serves a second pass for text of 1024 characters
  // or more, sized n + 1 for the terminator and then cut back to n. A negative result gives an
  // empty string.
  va_copy(copy, args);
  const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  std::string text;
  if (n >= 0 && static_cast<std::size_t>(n) < sizeof buffer) {
    text.assign(buffer, static_cast<std::size_t>(n));
  } else if (n >= 0) {
    text.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, copy);
    text.resize(static_cast<std::size_t>(n));
  }
  va_end(copy);
  return text;
}
}  // namespace

void trace(int level, const char* format, ...) {
  // Checked before formatting, so a dropped message costs no formatting.
  if (level > g_trace_level.load(std::memory_order_relaxed)) return;
  va_list args;
  va_start(args, format);
  std::string text = format_text(format, args);
  va_end(args);
  if (level >= 2) {
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "DEBUG <%lu:%lld> ", platform::current_thread_id(),
                  static_cast<long long>(platform::milliseconds_now()));
    text = prefix + text;
  }
  text += "\n";
  platform::write_out(text);
  if (g_trace_level.load(std::memory_order_relaxed) >= 3) append_to_log(text);
}

void new_trace_log_name() {
  // Built outside the lock; only the assignment is guarded.
  std::string name = dated_file_name(".dump.log");
  std::lock_guard<std::mutex> guard(g_log_lock);
  g_log_name = std::move(name);
}

void print_line(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string text = format_text(format, args);
  va_end(args);
  platform::write_out(text + "\n");
}

void print_text(const std::string& text) { platform::write_out(text); }

}  // namespace mq
