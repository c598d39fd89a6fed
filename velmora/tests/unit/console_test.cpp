/*
 * Tests Console, which takes its input through a reader callback and shows output through a writer
 * callback, and also tests how log files are named. The fixture feeds the reader from a fixed
 * string and collects everything written in screen. Lines beginning with '>' are diagnostics: they
 * reach the screen only on a terminal, without the '>', and "><" lines and a bare ">" never do.
 * Input is split into trimmed lines and ends with a made-up "quit". Queued commands, replaced
 * input and the time-stamped log file build on the same reader.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/console.h"
#include "host/log_file.h"
#include "scratch_folder.h"

namespace velmora {
namespace {

using testing::ScratchDir;

// A console fed from a fixed text, its screen collected in a string.
struct ConsoleFixture {
  std::string input;
  std::size_t offset = 0;
  std::string screen;
  Console console;

  ConsoleFixture(std::string text, bool terminal)
      : input(std::move(text)),
        console(
            [this](char* buffer, std::size_t capacity) -> long {
              // Each call copies at most capacity bytes and returns 0 once offset reaches the end
              // of input; the tests below show the console treating that as the end of input.
              const std::size_t n = std::min(capacity, input.size() - offset);
              std::memcpy(buffer, input.data() + offset, n);
              offset += n;
              return static_cast<long>(n);
            },
            [this](const char* data, std::size_t size) { screen.append(data, size); }, terminal) {}
};

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// On a terminal the diagnostics appear without their '>', and "><hidden" and ">" are dropped;
// without a terminal only the plain "pong 1" shows.
TEST(Console, DiagnosticsReachTheScreenOnlyOnATerminal) {
  for (const bool terminal : {false, true}) {
    ConsoleFixture f("", terminal);
    f.console.Print(">HashTables set to %d MB\n", 64);
    f.console.PrintText("pong 1\n>x\n><hidden\n>\n");
    EXPECT_EQ(f.screen, terminal ? "HashTables set to 64 MB\npong 1\nx\n" : "pong 1\n") << terminal;
  }
}

TEST(Console, TextWithoutNewlineWaitsForTheRestOfItsLine) {
  ConsoleFixture f("", false);
  f.console.PrintText("1. ... ");
  EXPECT_EQ(f.screen, "");
  f.console.PrintText("e7e5\n");
  EXPECT_EQ(f.screen, "1. ... e7e5\n");
}

// The trailing "\r\n" and the spaces are removed, an empty line is kept, and the last line "go"
// arrives without a newline.
TEST(Console, LinesAreTrimmedAndTheLastOneNeedsNoNewline) {
  ConsoleFixture f("  new \r\n\nsd 5\n  go", false);
  f.console.StartReader();
  EXPECT_EQ(f.console.ReadLine(), "new");
  EXPECT_EQ(f.console.ReadLine(), "");
  EXPECT_EQ(f.console.ReadLine(), "sd 5");
  EXPECT_EQ(f.console.ReadLine(), "go");
  // After the end of the input the console asks the engine to leave, and a
  // running search is told that input waits, so that it reads the "quit".
  EXPECT_EQ(f.console.ReadLine(), "quit");
  // After the made-up quit, HasInput stays true, and ReadLineOrEnd then reports the end with
  // nullopt.
  EXPECT_TRUE(f.console.HasInput());
  EXPECT_EQ(f.console.ReadLineOrEnd(), std::nullopt);
}

// Queued lines come before the end is reported. ReplaceInput starts a new input that, once used
// up, again ends with quit.
TEST(Console, EndedInputGivesItsQueuedLinesFirstAndReplacedInputStartsOver) {
  ConsoleFixture f("", false);
  f.console.QueueCommands("edit");
  f.console.EndInput();
  EXPECT_EQ(f.console.ReadLineOrEnd(), "edit");
  EXPECT_EQ(f.console.ReadLineOrEnd(), std::nullopt);
  f.console.ReplaceInput("new\ngo");
  EXPECT_EQ(f.console.ReadLine(), "new");
  EXPECT_EQ(f.console.ReadLine(), "go");
  EXPECT_EQ(f.console.ReadLine(), "quit");
}

// A 100000-byte line holding a NUL and a 0xff byte comes back whole.
TEST(Console, LongLinesAndBinaryBytesArriveWhole) {
  std::string junk(100000, 'x');
  junk[10] = '\0';
  junk[20] = '\xff';
  ConsoleFixture f(junk + "\nquit\n", false);
  f.console.StartReader();
  EXPECT_EQ(f.console.ReadLine(), junk);
  EXPECT_EQ(f.console.ReadLine(), "quit");
}

TEST(Console, QueuedCommandsSplitAtLiteralBackslashN) {
  ConsoleFixture f("", false);
  // "\\n" is a literal backslash and n in the text, and it splits the commands just as the real
  // newline before "force" does.
  f.console.QueueCommands("new\\nsd 5\nforce");
  EXPECT_TRUE(f.console.HasInput());
  EXPECT_EQ(f.console.ReadLine(), "new");
  EXPECT_EQ(f.console.ReadLine(), "sd 5");
  EXPECT_EQ(f.console.ReadLine(), "force");
  EXPECT_FALSE(f.console.HasInput());
}

// Every log line starts with a 13-character stamp, such as "12:34:56.789 ". Lines read from the
// input are logged after a '<'; printed lines, diagnostics included, are logged without the '>'
// even off a terminal.
TEST(Console, LogGetsEveryLineWithATimeStampAndReadLinesAfterALessThanSign) {
  const ScratchDir scratch;
  const std::filesystem::path folder = scratch.path();
  {
    ConsoleFixture f("ping 7\n", false);
    ASSERT_TRUE(f.console.OpenLog((folder / "test.log").string()));
    f.console.StartReader();
    EXPECT_EQ(f.console.ReadLine(), "ping 7");
    f.console.PrintText("pong 7\n>diagnostic\n");
  }
  const std::string log = read_file(folder / "test.log");
  std::istringstream lines(log);
  std::string line;
  std::vector<std::string> bodies;
  while (std::getline(lines, line)) {
    ASSERT_GE(line.size(), 13u) << line;
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(line[0])) && line[2] == ':' && line[5] == ':' &&
                line[8] == '.' && line[12] == ' ')
        << line;
    bodies.push_back(line.substr(13));
  }
  EXPECT_EQ(bodies, (std::vector<std::string>{"<ping 7", "pong 7", "diagnostic"}));
}

// With _000 and _001 already present for that day, the name takes the next free index, _002, in
// the log subfolder.
TEST(LogFile, TakesTheFirstFreeIndexOfTheDay) {
  const ScratchDir scratch;
  const std::filesystem::path folder = scratch.path();
  std::filesystem::create_directories(folder / "log");
  std::ofstream(folder / "log" / "velm20061231_000.log") << "";
  std::ofstream(folder / "log" / "velm20061231_001.log") << "";
  const WallTime day{2006, 12, 31, 10, 0, 0, 0};
  EXPECT_EQ(choose_log_file_name(day, folder.string()), folder.string() + "/log/velm20061231_002.log");
}

}  // namespace
}  // namespace velmora
