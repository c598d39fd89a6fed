#include "platform/input.h"

#include "platform/standard_input.h"

namespace glimmerock {
namespace {

std::string g_pending;      // bytes read, not yet a complete line
bool g_ended = false;       // read returned end of file (or an error)
size_t g_line_length = 0;   // bytes of the unfinished last line

// Reads what is waiting, if anything, within timeout_ms.
void fill(int timeout_ms) {
  if (g_ended) return;
  char buffer[4096];
  long got = read_standard_input(buffer, sizeof buffer, timeout_ms);
  if (got < 0) g_ended = true;
  for (long i = 0; i < got; ++i) {
    if (buffer[i] == '\n') {
      g_pending += '\n';
      g_line_length = 0;
    } else if (g_line_length < kMaxLineLength) {
      g_pending += buffer[i];
      ++g_line_length;
    }
  }
}

bool take_line(std::string& line) {
  size_t end = g_pending.find('\n');
  if (end == std::string::npos) {
    if (!g_ended || g_pending.empty()) return false;
    end = g_pending.size();  // a last line without its line feed
    g_pending += '\n';
  }
  line.assign(g_pending, 0, end);
  g_pending.erase(0, end + 1);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace

bool next_input_line(std::string& line, int timeout_ms) {
  if (take_line(line)) return true;
  fill(timeout_ms);
  return take_line(line);
}

void wait_for_input(int timeout_ms) {
  if (g_pending.find('\n') == std::string::npos) fill(timeout_ms);
}

bool input_ended() { return g_ended && g_pending.empty(); }

}  // namespace glimmerock
