// The split-point consistency check: a thread's split points must lie on its
// chain, and so must they on the chain of every thread whose bit they hold.
// A breach writes the crash file with every thread's state and aborts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/formatted_text.h"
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
  // Not named after the process: a death test's child may be a new process
  // that runs the test again up to the crash.
  const fs::path folder = fs::absolute("mq_split_point_check");
  fs::create_directories(folder);
  const fs::path home = fs::current_path();
  fs::current_path(folder);
  EXPECT_EXIT(
      {
        TwoThreads t;
        t.worker.sp = nullptr;
        check_split_points(t.owner);
      },
      // abort() ends it: by the signal on POSIX, with exit code 3 on Windows.
      [](int status) { return status != 0; }, "");
  std::string text;
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().filename().string().rfind("CRASH_", 0), 0u) << entry.path();
    std::stringstream s;
    s << std::ifstream(entry.path(), std::ios::binary).rdbuf();
    text = s.str();
  }
  fs::current_path(home);
  fs::remove_all(folder);
  // A null pointer prints as the C library shows it.
  const std::string no_split_point = mq::text("%p", static_cast<void*>(nullptr));
  for (const std::string& part : {std::string("\ng_tThreads.tData[0].sp = "),
                                  "g_tThreads.tData[1].sp = " + no_split_point + "\n",
                                  std::string("g_tThreads.tData[1].nState = 0\n"),
                                  std::string("g_nNumSplitPoints[0] = 1\n"), std::string("g_SplitPoints[0][0] is at "),
                                  std::string("g_SplitPoints[0][0].nOwner = 0\n"),
                                  std::string("g_SplitPoints[0][0].nActiveThreads = 2\n"),
                                  std::string("g_SplitPoints[0][0].nStatus = 1\n"),
                                  "g_SplitPoints[0][0].pParent = " + no_split_point + "\n"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

}  // namespace
}  // namespace mq
