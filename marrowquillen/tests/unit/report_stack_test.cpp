// The crash report's stack rows in both word sizes: a 64-bit process writes
// four 16-digit words a row, a 32-bit one eight 8-digit words.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/report_memory.h"

namespace mq::platform {
namespace {

// A fake stack of 64 readable bytes at 0x1000 holding 0x00, 0x01, 0x02, ...;
// everything else unreadable.
bool read_fake_stack(std::uintptr_t address, void* into, std::size_t size) {
  if (address < 0x1000 || address + size > 0x1040) return false;
  auto* bytes = static_cast<unsigned char*>(into);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(address - 0x1000 + i);
  return true;
}

template <typename Word>
std::string stack_text() {
  char buffer[4096];
  ReportText out(buffer, sizeof buffer);
  write_stack<Word>(out, 0x1000, read_fake_stack);
  return std::string(out.data(), out.size());
}

TEST(ReportStack, RowsFollowTheWordSize) {
  const std::string wide = stack_text<std::uint64_t>();
  EXPECT_EQ(wide.rfind("\r\n\r\nStack:\r\n0x0000000000001000: 0706050403020100 0f0e0d0c0b0a0908 "
                       "1716151413121110 1f1e1d1c1b1a1918\r\n0x0000000000001020: ",
                       0),
            0u)
      << wide;
  EXPECT_NE(wide.find("\r\n0x0000000000001040: ???????????????? ????????????????"), std::string::npos) << wide;

  const std::string narrow = stack_text<std::uint32_t>();
  EXPECT_EQ(narrow.rfind("\r\n\r\nStack:\r\n0x00001000: 03020100 07060504 0b0a0908 0f0e0d0c 13121110 17161514 "
                         "1b1a1918 1f1e1d1c\r\n0x00001020: ",
                         0),
            0u)
      << narrow;
  EXPECT_NE(narrow.find("\r\n0x00001040: ???????? ???????? ???????? ???????? ???????? ???????? ???????? ????????\r\n"),
            std::string::npos)
      << narrow;
}

}  // namespace
}  // namespace mq::platform
