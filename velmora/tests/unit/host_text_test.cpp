/*
 * Checks host-side text and tablebase fallbacks: the processor and memory parts of the startup
 * banner, trimming of printed numbers, turning probe answers into scores, and what tablebase
 * access reports and returns when no files are found.
 */
#include <gtest/gtest.h>

#include "host/banner.h"
#include "host/text_util.h"
#include "search/tablebase.h"

namespace velmora {
namespace {

TEST(Banner, ProcessorTextFollowsCountVendorAndSpeed) {
  struct Case {
    int processors;
    const char* vendor;
    int mhz;
    const char* text;
  };
  // One processor gives no prefix, two gives "dual", four "quadri" and any other count "Nx". The
  // speed of 100000 MHz is left out of the text.
  const Case cases[] = {
      {1, "GenuineIntel", 3000, "Intel 3000Mhz"},
      {2, "AuthenticAMD", 2445, "dual AMD 2445Mhz"},
      {4, "GenuineIntel", 2000, "quadri Intel 2000Mhz"},
      {3, "GenuineIntel", 2000, "3x Intel 2000Mhz"},
      {8, "AuthenticAMD", 100000, "8x AMD"},
  };
  for (const Case& c : cases) {
    MachineDescription machine;
    machine.processors = c.processors;
    machine.vendor = c.vendor;
    machine.mhz = c.mhz;
    EXPECT_EQ(processor_text(machine), c.text);
  }
}

TEST(Banner, MemoryIsRoundedUpToAnEvenNumberOfMegabytes) {
  EXPECT_EQ(memory_megabytes(2048 * 1024), 2048);
  // 2047*1024+1000 is 2047 whole megabytes plus 1000; the expected 2048 shows the odd count being
  // raised. 1023 is under one megabyte and gives 0, so the leftover part alone never adds a
  // megabyte.
  EXPECT_EQ(memory_megabytes(2047 * 1024 + 1000), 2048);  // 2047 MB is odd
  EXPECT_EQ(memory_megabytes(1023), 0);
}

TEST(Banner, FirstLineNamesEngineMachineAndMemory) {
  MachineDescription machine{2, "AuthenticAMD", 2445, 4096 * 1024, "/opt/velmora"};
  const std::string banner = build_banner("Velmora 3.5.1", machine);
  EXPECT_EQ(banner.substr(0, banner.find('\n')), "Velmora 3.5.1 on a dual AMD 2445Mhz with 4096MB of RAM");
  EXPECT_NE(banner.find("\nApplication name : /opt/velmora\n"), std::string::npos);
}

TEST(TextUtil, NumbersLoseTrailingZeros) {
  EXPECT_EQ(trimmed_number(12.5), "12.5");
  EXPECT_EQ(trimmed_number(30.0), "30");
  EXPECT_EQ(trimmed_number(0.01), "0.01");
  EXPECT_EQ(trimmed_number(-1.25), "-1.25");
}

TEST(Tablebase, ProbeAnswersConvertToScores) {
  EXPECT_EQ(TablebaseAccess::score_of({ProbeResult::kDraw, 0}), 0);
  // A win and a loss at the same distance differ by one in size, 31995 against -31994.
  EXPECT_EQ(TablebaseAccess::score_of({ProbeResult::kWin, 3}), 31995);   // mate in 5 plies
  EXPECT_EQ(TablebaseAccess::score_of({ProbeResult::kLoss, 3}), -31994);
  EXPECT_EQ(TablebaseAccess::score_of({ProbeResult::kUnavailable, 0}), kNoScore);
}

TEST(Tablebase, NoProberFilesMeansNoMenAndNoScores) {
  TablebaseAccess access;
  EXPECT_EQ(access.tb_init(""), "");
  // The doubled backslashes are removed from the path in the message. An empty path yields no
  // message at all.
  EXPECT_EQ(access.tb_init("/tmp/tb\\\\"), ">No TableBase files found in /tmp/tb\n");
  EXPECT_EQ(access.max_men(), 0);
  EpdRecord record;
  ASSERT_TRUE(parse_epd(record, "8/8/8/8/8/8/8/K6k w - -", true));
  EXPECT_EQ(access.tb_probe(record.position, record.side, kNoSquare, false), kNoScore);
}

}  // namespace
}  // namespace velmora
