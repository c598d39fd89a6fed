// Command lines into the engine: each input is the whole input of a session,
// run line by line through the command reader of one host, as the program's
// main loop does, with the searches held to two plies. Everything the engine
// prints goes to /dev/null.
#include <fcntl.h>

#include <cctype>
#include <cstring>

#include "fuzz_support.h"
#include "host/host.h"
#include "host/search_host.h"

namespace {

std::string lower_word(const std::string& line, std::size_t index) {
  const mq::Words words = mq::split_words(line);
  std::string word = index < words.size() ? words[index] : "";
  for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return word;
}

// Commands whose run time or memory a number or a file chooses, options
// that write a new trace log or statistics file every second (the scratch
// folder is in memory), and those that end the session (the end of the
// input does that).
bool is_dropped(const std::string& line) {
  const std::string first = lower_word(line, 0);
  if (first == "perft" || first == "divide" || first == "perfte") return std::atol(lower_word(line, 1).c_str()) > 3;
  if (first == "setoption") {
    const std::string option = lower_word(line, 2);
    return option == "hash" || option == "pawnhash" || option == "evalhash" || option == "tracelevel" ||
           option == "logstats";
  }
  for (const char* word : {"bench", "test", "testeval", "kpk", "createbook", "dumppgn", "load",
                           "quit", "exit", "bye", "q"})
    if (first == word) return true;
  return false;
}

// The depth given last holds, whatever the line asks for (the reader keeps
// the first 1024 words of a line).
std::string two_plies(const std::string& go_line) {
  const mq::Words words = mq::split_words(go_line);
  std::string line;
  for (std::size_t i = 0; i < words.size() && i < 1000; ++i) line += words[i] + " ";
  return line + "depth 2";
}

mq::Host& host() {
  static mq::Host* const instance = [] {
    mq::fuzz::enter_scratch_folder();
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(null, STDOUT_FILENO) < 0) std::abort();
    return new mq::Host;
  }();
  return *instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  mq::Host& h = host();
  h = mq::Host{};
  for (const char* line : {"seed 1", "setoption name Hash value 1", "setoption name PawnHash value 64",
                           "setoption name EvalHash value 1", "setoption name NumThreads value 1",
                           "setoption name UCI_Chess960 value false", "setoption name NumBeers value 0",
                           "ucinewgame"})
    mq::run_command(h, line);
  for (const std::string& line : mq::fuzz::lines_of(mq::fuzz::as_text(data, size))) {
    if (is_dropped(line)) continue;
    mq::run_command(h, lower_word(line, 0) == "go" ? two_plies(line) : line);
  }
  mq::end_running_search();
  return 0;
}
