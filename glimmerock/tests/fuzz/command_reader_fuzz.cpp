// Command lines into the engine: each input is the whole input of a session.
// Lines are taken one by one as the program's own loop takes them; during a
// search every input check takes the next line, and once the lines are used
// up the search is stopped, as a GUI's "stop" would. Everything the engine
// prints goes to /dev/null.
#include <fcntl.h>
#include <unistd.h>

#include <deque>

#include "fuzz_support.h"
#include "host/host.h"
#include "search/control.h"
#include "search/hash_table.h"

namespace {

using glimmerock::g_control;

std::deque<std::string> g_lines;  // not yet read
std::deque<std::string> g_kept;   // read during a search, for after it

std::string nth_word(const std::string& line, int n) {
  std::size_t at = 0;
  for (int i = 0; i <= n; ++i) {
    const std::size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string::npos) return "";
    at = line.find_first_of(" \t", start);
    if (i == n) return line.substr(start, at == std::string::npos ? std::string::npos : at - start);
  }
  return "";
}

// The quit commands would end the process, and a large table only takes
// time to clear: such lines are left out.
bool is_dropped(const std::string& line) {
  const std::string first = nth_word(line, 0);
  return (!first.empty() && first[0] == 'q') || (first.size() == 9 && first[0] != 'p' && nth_word(line, 2)[0] == 'H');
}

// The words after a "go", as the reader hands them to the search.
std::string go_parameters(const std::string& line) {
  const std::size_t start = line.find_first_not_of(" \t");
  const std::size_t blank = line.find(' ', start);
  if (blank == std::string::npos) return "";
  const std::size_t a = line.find_first_not_of(" \t\r\n", blank), b = line.find_last_not_of(" \t\r\n");
  return a == std::string::npos ? "" : line.substr(a, b - a + 1);
}

void poll() {
  if (g_lines.empty()) {
    g_control.flags = glimmerock::kStop;
    return;
  }
  const std::string line = g_lines.front();
  g_lines.pop_front();
  if (!glimmerock::handle_command(line, true)) g_kept.push_back(line);
}

void prepare() {
  static const bool ready = [] {
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, STDOUT_FILENO) < 0) std::abort();
    glimmerock::start_up();
    glimmerock::hash_resize(1);
    return true;
  }();
  (void)ready;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  prepare();
  g_control = glimmerock::SearchControl{};
  g_control.poll = poll;
  g_kept.clear();
  g_lines.clear();
  for (const std::string& line : glimmerock::fuzz::lines_of(data, size))
    if (!is_dropped(line)) g_lines.push_back(line);
  glimmerock::handle_command("ucinewgame", false);
  while (!g_kept.empty() || !g_lines.empty()) {
    std::deque<std::string>& from = g_kept.empty() ? g_lines : g_kept;
    const std::string line = from.front();
    from.pop_front();
    g_control.flags = glimmerock::kStop;
    glimmerock::handle_command(line, false);
    if (g_control.flags == 0) glimmerock::think(go_parameters(line));
  }
  return 0;
}
