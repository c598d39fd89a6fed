/*
 * Checks a search thread's split points against the split-point chains and, on a breach, writes
 * the state of every thread to a crash file and aborts. check_split_points is the entry point. It
 * calls split_points_consistent, which uses on_chain for each test. Only when that check fails
 * does it build the text with split_point_state, write it and end the program.
 */
#include "core/split_point_check.h"

#include <cstdio>
#include <cstdlib>
#include <random>

#include "core/formatted_text.h"

namespace mq {

namespace {

// True when sp is the thread's current split point or one of its ancestors, found by following
// parent links from t.sp until null; a thread with no sp has an empty chain.
bool on_chain(const SearchThread& t, const SplitPoint* sp) {
  for (const SplitPoint* p = t.sp; p; p = p->parent)
    if (p == sp) return true;
  return false;
}

}  // namespace

bool split_points_consistent(const SearchThread& thread) {
  // A count outside 0..kMaxSplitPoints would index past split_points, so it fails before any entry
  // is read.
  if (thread.split_count < 0 || thread.split_count > kMaxSplitPoints) return false;
  const int threads = search_thread_count();
  for (int i = 0; i < thread.split_count; ++i) {
    const SplitPoint* sp = &thread.split_points[i];
    if (!on_chain(thread, sp)) return false;
    const std::uint32_t active = sp->active.load(std::memory_order_acquire);
    // Bit j of the active mask stands for thread j; only the first search_thread_count() bits are
    // tested.
    for (int j = 0; j < threads; ++j)
      if ((active >> j & 1) && !on_chain(search_thread(j), sp)) return false;
  }
  return true;
}

std::string split_point_state() {
  std::string out;
  for (int i = 0; i < search_thread_count(); ++i) {
    const SearchThread& t = search_thread(i);
    out += text("\ng_tThreads.tData[%d].sp = %p", i, static_cast<const void*>(t.sp)) + '\n';
    out += text("g_tThreads.tData[%d].nState = %d", i, t.state.load(std::memory_order_relaxed)) + '\n';
    out += text("g_nNumSplitPoints[%d] = %d", i, t.split_count) + '\n';
    // The bound on kMaxSplitPoints keeps the dump inside the array even when split_count itself is
    // the broken value.
    for (int j = 0; j < t.split_count && j < kMaxSplitPoints; ++j) {
      const SplitPoint& sp = t.split_points[j];
      out += text("g_SplitPoints[%d][%d] is at %p", i, j, static_cast<const void*>(&sp)) + '\n';
      out += text("g_SplitPoints[%d][%d].nOwner = %d", i, j, sp.owner.load(std::memory_order_relaxed)) + '\n';
      out += text("g_SplitPoints[%d][%d].nActiveThreads = %d", i, j,
                  static_cast<int>(sp.active.load(std::memory_order_relaxed))) +
             '\n';
      out += text("g_SplitPoints[%d][%d].nStatus = %d", i, j, sp.status.load(std::memory_order_relaxed)) + '\n';
      out += text("g_SplitPoints[%d][%d].pParent = %p", i, j, static_cast<const void*>(sp.parent)) + '\n';
    }
  }
  return out;
}

void check_split_points(const SearchThread& thread) {
  if (split_points_consistent(thread)) return;
  const std::string state = split_point_state();
  char name[40];
  // The name carries a random number; if the file cannot be opened the text is lost, but the
  // program still aborts.
  std::snprintf(name, sizeof name, "CRASH_%u.txt", static_cast<unsigned>(std::random_device{}()));
  if (std::FILE* f = std::fopen(name, "wb")) {
    std::fwrite(state.data(), 1, state.size(), f);
    std::fclose(f);
  }
  // The crash handler writes its report on the way out.
  std::abort();
}

}  // namespace mq
