// The crash report: a deliberate fault and a fatal signal each leave the
// report, and the process still ends by the signal.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/crash_report.h"

namespace mq::platform {
namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

volatile bool g_recursion_ends = false;

// Recurses until the thread's stack runs out.
__attribute__((noinline)) int overflow_stack(int depth) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(depth);
  if (g_recursion_ends) return frame[0];
  return overflow_stack(depth + 1) + frame[0];
}

// The search runs on threads of its own: their stacks overflow too.
void overflow_a_thread_stack() {
  std::thread thread([] {
    use_alternate_stack_on_this_thread();
    overflow_stack(0);
  });
  thread.join();
}

volatile int g_read_sink;

// Reads an unmapped low address; not instrumented, like fault_for_test.
__attribute__((no_sanitize("address", "undefined"))) void read_fault() {
  volatile int* volatile low = reinterpret_cast<int*>(0x18);
  g_read_sink = *low;
}

struct Case {
  const char* what;
  int sig;
  const char* name;
  void (*crash)();
  const char* access;  // the access line, nullptr when the report has none
};

TEST(CrashReportDeathTest, FaultsLeaveTheReportAndEndBySignal) {
  const fs::path folder = fs::temp_directory_path() / ("mq_crash_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const Case cases[] = {
      {"write to address 0", SIGSEGV, "caused an Access Violation (0x0000000b)", [] { fault_for_test(); },
       "\r\nWrite to location 0000000000000000 caused an access violation.\r\n"},
      {"read from a low address", SIGSEGV, "caused an Access Violation (0x0000000b)", read_fault,
       "\r\nRead from location 0000000000000018 caused an access violation.\r\n"},
      {"abort", SIGABRT, "caused an Abnormal Termination (0x00000006)", [] { raise(SIGABRT); }, nullptr},
      {"stack overflow on another thread", SIGSEGV, "caused a Stack Overflow (0x0000000b)",
       overflow_a_thread_stack, nullptr},
  };
  for (const Case& c : cases) {
    fs::remove(folder / "ERRORLOG.TXT");
    EXPECT_EXIT(
        {
          install_crash_handler("Marrowquillen", folder.string());
          c.crash();
        },
        ::testing::KilledBySignal(c.sig), "")
        << c.what;
    const std::string report = read_text(folder / "ERRORLOG.TXT");
    EXPECT_EQ(report.rfind(std::string("Marrowquillen ") + c.name, 0), 0u) << c.what << "\n" << report;
    for (const char* part : {"Exception handler called in Default.\r\n", "Error occurred at ", ", run by ",
                             "Bytes at CS:EIP:\r\n", "Context:\r\n", "\r\n\r\nStack:\r\n0x", "Module 1\r\n",
                             "core dump", "\r\n===== [end of ERRORLOG.TXT] =====\r\n"})
      EXPECT_NE(report.find(part), std::string::npos) << c.what << ": " << part;
    if (c.access)
      EXPECT_NE(report.find(c.access), std::string::npos) << c.what << "\n" << report;
    else
      EXPECT_EQ(report.find("caused an access violation"), std::string::npos) << c.what << "\n" << report;
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace mq::platform
