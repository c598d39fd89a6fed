// The crash report on Windows: faults and abort() each
// leave the report, with a minidump beside it exactly when the system's
// debug-help library loads, and the process ends with the exception's code.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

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

bool debug_help_loads() {
  wchar_t path[MAX_PATH + 20];
  const UINT n = GetSystemDirectoryW(path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return false;
  wcscpy(path + n, L"\\dbghelp.dll");
  const HMODULE library = LoadLibraryW(path);
  const bool writer = library && GetProcAddress(library, "MiniDumpWriteDump");
  if (library) FreeLibrary(library);
  return writer;
}

int dumps_in(const fs::path& folder) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    count += name.rfind("CRASH_", 0) == 0 && entry.path().extension() == ".dmp" && fs::file_size(entry.path()) > 0;
  }
  return count;
}

volatile int g_read_sink;

void read_fault() {
  volatile int* volatile low = reinterpret_cast<int*>(0x18);
  g_read_sink = *low;
}

struct Case {
  const char* what;
  unsigned code;
  const char* name;
  void (*crash)();
  const char* access;  // the access line, nullptr when the report has none
};

TEST(CrashReportDeathTest, FailuresLeaveTheReportAndTheDump) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Not named after the process: the death test's child is a new process
  // that runs the test again up to the crash.
  const fs::path folder = fs::absolute("mq_crash_report");
  fs::create_directories(folder);
  const bool dump_expected = debug_help_loads();
  const Case cases[] = {
      {"write to address 0", 0xC0000005, "caused an Access Violation (0xc0000005)", [] { fault_for_test(); },
       sizeof(void*) == 8 ? "\r\nWrite to location 0000000000000000 caused an access violation.\r\n"
                          : "\r\nWrite to location 00000000 caused an access violation.\r\n"},
      {"read from a low address", 0xC0000005, "caused an Access Violation (0xc0000005)", read_fault,
       sizeof(void*) == 8 ? "\r\nRead from location 0000000000000018 caused an access violation.\r\n"
                          : "\r\nRead from location 00000018 caused an access violation.\r\n"},
      {"abort", 0x40000015, "caused an Abnormal Termination (0x40000015)", [] { std::abort(); }, nullptr},
      // No stack overflow: the compatibility layer the tests run under ends
      // a thread whose stack overflows without reaching the filter.
  };
  for (const Case& c : cases) {
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
    EXPECT_EXIT(
        {
          install_crash_handler("Marrowquillen", folder.string());
          c.crash();
        },
        ::testing::ExitedWithCode(static_cast<int>(c.code)), "")
        << c.what;
    const std::string report = read_text(folder / "ERRORLOG.TXT");
    EXPECT_EQ(report.rfind(std::string("Marrowquillen ") + c.name + " \r\nin module ", 0), 0u) << c.what << "\n"
                                                                                              << report;
    for (const char* part : {"Exception handler called in Default.\r\n", "Error occurred at ", ", run by ",
                             "\r\nOperating system:  Windows", "% memory in use.\r\n", " MBytes user address space free.\r\n",
                             "Bytes at CS:EIP:\r\n", "Context:\r\n", "\r\n\r\nStack:\r\n0x", "Module 1\r\n",
                             "marrowquillen_tests.exe\r\nImage Base: 0x", "\r\nChecksum:   0x", "\r\nFile Size:  ",
                             "\r\nVersion Information:\r\n   Company:    ", "\r\n   ProdVer:    ",
                             "\r\n===== [end of ERRORLOG.TXT] =====\r\n"})
      EXPECT_NE(report.find(part), std::string::npos) << c.what << ": " << part;
    EXPECT_TRUE(std::regex_search(report, std::regex("\r\n[0-9]+ processor\\(s\\), type (8664|586)\\.\r\n"))) << report;
    if (c.access)
      EXPECT_NE(report.find(c.access), std::string::npos) << c.what << "\n" << report;
    else
      EXPECT_EQ(report.find("caused an access violation"), std::string::npos) << c.what << "\n" << report;
    EXPECT_EQ(dumps_in(folder), dump_expected ? 1 : 0) << c.what;
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace mq::platform
