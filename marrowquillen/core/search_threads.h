#pragma once
// The search threads: 1 to 8, each with a state word and a wake-up event.
// The first thread runs a search handed to it; the others wait to be
// recruited at split points. The same threads run the perft family.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/search.h"
#include "platform/event.h"

namespace mq {

enum ThreadState : int {
  kIdle = kIdleState, kRunPerft = 1, kReset = 2, kEnd = 3, kRunSearch = 4, kAtSplitPoint = kSplitState,
  kRunPerftE = 7, kResetToo = 8, kBusy = 9, kRunDivide = 11
};

constexpr int kMaxThreads = 8;

class SearchThreadPool {
 public:
  ~SearchThreadPool() { create(0); }
  // Ends and joins the running threads, then starts `count` new ones
  // (clamped to 1..8; 0 only ends them).
  void create(int count);
  int count() const { return count_; }
  SearchThread& data(int i) { return workers_[i]->data; }

  // Hands `job` to the first thread; it runs there while the thinking flag
  // is set, and the flag clears once the job has returned. Workers recruited
  // at split points search with `shared`.
  void start(std::function<void()> job, SearchShared* shared);
  bool thinking() const { return thinking_.load(std::memory_order_acquire); }

  // Where the threads report their waits for a signal (level 2). Set before
  // `create`: the threads read it without a lock.
  void set_trace(std::function<void(int level, const std::string&)> trace) { trace_ = std::move(trace); }

  // Runs `work(i)` on the first `threads` threads (at most all of them) and
  // returns when every one has finished. Only while no search runs.
  void run_on_threads(int threads, const std::function<void(int)>& work);

 private:
  struct Worker {
    std::thread handle;
    platform::Event wake;
    SearchThread data;
  };
  void loop(int index);
  std::unique_ptr<Worker> workers_[kMaxThreads];
  int count_ = 0;
  std::atomic<bool> thinking_{false};
  std::function<void()> job_;
  SearchShared* shared_ = nullptr;
  const std::function<void(int)>* work_ = nullptr;
  std::atomic<int> working_{0};
  std::function<void(int level, const std::string&)> trace_;
};

extern SearchThreadPool g_search_threads;

}  // namespace mq
