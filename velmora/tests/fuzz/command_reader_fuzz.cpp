// Command lines into the engine object: each input is the whole input of a
// game, played through the real game loop (xboard at first; "uci" switches),
// with searches held to a few plies by the ini file. Everything the engine
// prints goes to /dev/null.
#include <fcntl.h>

#include "fuzz_support.h"
#include "host/engine.h"

namespace {

// perft and the depth-one searches are the only commands whose run time a
// number chooses; deeper perft counts only take time.
bool is_slow_perft(const std::string& line) {
  const std::size_t word = line.find_first_not_of(" \t\r");
  if (word == std::string::npos || line.compare(word, 5, "perft") != 0) return false;
  const std::size_t depth = line.find_first_not_of(" \t\r", word + 5);
  return depth == std::string::npos || line.find_first_not_of(" \t\r", depth + 1) != std::string::npos ||
         !(line[depth] >= '1' && line[depth] <= '3');
}

std::string without_slow_commands(const std::string& input) {
  std::string kept;
  std::size_t start = 0;
  while (start <= input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string::npos) end = input.size();
    const std::string line = input.substr(start, end - start);
    if (!is_slow_perft(line)) kept += line + "\n";
    start = end + 1;
  }
  return kept;
}

velmora::Engine& engine() {
  static velmora::Engine* const instance = [] {
    velmora::fuzz::enter_scratch_folder();
    FILE* ini = std::fopen("Velmora.ini", "w");
    if (!ini) std::abort();
    std::fputs("SIZE_HT=1\nmax_sd=2\nNB_PROCESSORS=1\nENABLE_BOOK_LEARNING=FALSE\n"
               "ENABLE_BLUNDER_LEARNING=FALSE\nENABLE_LOG=FALSE\n", ini);
    std::fclose(ini);
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, STDOUT_FILENO) < 0) std::abort();
    return new velmora::Engine;
  }();
  return *instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine().RunScript(without_slow_commands(velmora::fuzz::as_text(data, size)));
  return 0;
}
