// The split-point consistency check: a thread's split points must lie on its
// chain, and so must they on the chain of every thread whose bit they hold.
// A breach writes the crash file with every thread's state and aborts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/split_point_check.h"

namespace mq {
namespace {

namespace fs = std::filesystem;

// Thread 0 owns one split point with thread 1 recruited to it.
struct TwoThreads {
  SearchThread owner, worker;
  TwoThreads() {
    owner.index = 0;
    worker.index = 1;
    SplitPoint& sp = owner.split_points[0];
    sp.active.store(2);
    sp.status.store(1);
    owner.split_count = 1;
    owner.sp = &sp;
    worker.sp = &sp;
    SearchThread* threads[] = {&owner, &worker};
    set_search_threads(threads, 2);
  }
  ~TwoThreads() { set_search_threads(nullptr, 0); }
};

TEST(SplitPointCheck, ChainsAreChecked) {
  const struct {
    const char* what;
    void (*breach)(TwoThreads&);
    bool consistent;
  } cases[] = {
      {"as recruited", [](TwoThreads&) {}, true},
      {"worker below its own split point", [](TwoThreads& t) {
         SplitPoint& own = t.worker.split_points[0];
         own.parent = t.worker.sp;
         t.worker.sp = &own;
       }, true},
      {"worker's bit set but split point off its chain", [](TwoThreads& t) { t.worker.sp = nullptr; }, false},
      {"owner's split point off its own chain", [](TwoThreads& t) { t.owner.sp = nullptr; }, false},
  };
  for (const auto& c : cases) {
    TwoThreads t;
    c.breach(t);
    EXPECT_EQ(split_points_consistent(t.owner), c.consistent) << c.what;
  }
}

TEST(SplitPointCheckDeathTest, ABreachLeavesTheCrashFile) {
  const fs::path folder = fs::temp_directory_path() / ("mq_split_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path home = fs::current_path();
  fs::current_path(folder);
  EXPECT_EXIT(
      {
        TwoThreads t;
        t.worker.sp = nullptr;
        check_split_points(t.owner);
      },
      ::testing::KilledBySignal(SIGABRT), "");
  std::string text;
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().filename().string().rfind("CRASH_", 0), 0u) << entry.path();
    std::stringstream s;
    s << std::ifstream(entry.path()).rdbuf();
    text = s.str();
  }
  fs::current_path(home);
  fs::remove_all(folder);
  for (const char* part : {"\ng_tThreads.tData[0].sp = ", "g_tThreads.tData[1].sp = (nil)\n",
                           "g_tThreads.tData[1].nState = 0\n", "g_nNumSplitPoints[0] = 1\n", "g_SplitPoints[0][0] is at ",
                           "g_SplitPoints[0][0].nOwner = 0\n", "g_SplitPoints[0][0].nActiveThreads = 2\n",
                           "g_SplitPoints[0][0].nStatus = 1\n", "g_SplitPoints[0][0].pParent = (nil)\n"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

}  // namespace
}  // namespace mq
