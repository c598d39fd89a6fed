// The blunder check keeps the search's dump under a dated name only when the
// score fell by more than 600 from a score that was not already lost.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "host/dump_commands.h"

namespace mq {
namespace {

namespace fs = std::filesystem;

TEST(BlunderCheck, KeepsTheDumpOnlyAfterARealDrop) {
  const fs::path folder = fs::temp_directory_path() / ("mq_blunder_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path home = fs::current_path();
  fs::current_path(folder);
  const struct {
    int previous, score;
    bool blunder;
  } cases[] = {{0, -601, true},       {0, -600, false},    {-499, -1100, true},
               {-500, -1200, false},  {100, -29950, false}, {29990, 200, true}};
  for (const auto& c : cases) {
    std::ofstream("MQ_1.052.dump") << "tables";
    const std::string name = check_blunder(c.previous, c.score);
    EXPECT_EQ(!name.empty(), c.blunder) << c.previous << " -> " << c.score;
    EXPECT_EQ(fs::exists("MQ_1.052.dump"), !c.blunder) << c.previous << " -> " << c.score;
    if (c.blunder) {
      EXPECT_TRUE(fs::exists(name));
      EXPECT_EQ(name.rfind("MQ_1.052_BLUNDER_", 0), 0u) << name;
      EXPECT_EQ(name.substr(name.size() - 5), ".dump") << name;
    }
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
  }
  fs::current_path(home);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace mq
