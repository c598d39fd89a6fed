#pragma once
// The search threads: 1 to 8, each with a state word and a wake-up event.
// The first thread runs a search handed to it; the others wait to be
// recruited at split points.
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "core/search.h"
#include "platform/event.h"

namespace mq {

enum ThreadState : int {
  kIdle = 0, kRunPerft = 1, kReset = 2, kEnd = 3, kRunSearch = 4, kAtSplitPoint = 5, kRunPerftE = 7,
  kResetToo = 8, kBusy = 9, kRunDivide = 11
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
  // is set and the flag clears once the job has returned.
  void start(std::function<void()> job);
  bool thinking() const { return thinking_.load(std::memory_order_acquire); }

 private:
  struct Worker {
    std::thread handle;
    platform::Event wake;
    std::atomic<int> state{kIdle};
    SearchThread data;
  };
  void loop(int index);
  std::unique_ptr<Worker> workers_[kMaxThreads];
  int count_ = 0;
  std::atomic<bool> thinking_{false};
  std::function<void()> job_;
};

extern SearchThreadPool g_search_threads;

}  // namespace mq
