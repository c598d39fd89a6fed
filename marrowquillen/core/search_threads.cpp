/*
 * Runs a pool of worker threads, each driven by its own state word. The host starts a search on
 * worker 0, runs a counting job on several workers at once, or recreates the pool to change its
 * size. Worker 0 runs the search job and wakes the others, which spin until a split point recruits
 * them by setting their state. When no search is thinking, an idle worker blocks on its wake
 * signal. The pool registers its threads' records with the search so node totals and counters can
 * be summed.
 */
#include "core/search_threads.h"

#include <algorithm>

#include "core/formatted_text.h"
#include "platform/clock.h"
#include "platform/crash_report.h"
#include "platform/spin_lock.h"

namespace mq {

SearchThreadPool g_search_threads;

// Stops every existing worker first (kEnd plus a wake, since an idle one may be blocked), joins it
// and clears the registry before the records are freed. Then it builds at most kMaxThreads new
// workers; a count of zero or less leaves none.
void SearchThreadPool::create(int count) {
  for (int i = 0; i < count_; ++i) {
    workers_[i]->data.state.store(kEnd, std::memory_order_release);
    workers_[i]->wake.set();
  }
  for (int i = 0; i < count_; ++i) {
    workers_[i]->handle.join();
    workers_[i].reset();
  }
  count_ = 0;
  set_search_threads(nullptr, 0);
  if (count <= 0) return;
  count = std::clamp(count, 1, kMaxThreads);
  SearchThread* threads[kMaxThreads];
  for (int i = 0; i < count; ++i) {
    workers_[i] = std::make_unique<Worker>();
    workers_[i]->data.index = i;
    threads[i] = &workers_[i]->data;
  }
  // The registry is filled before any new thread starts.
  set_search_threads(threads, count);
  count_ = count;
  for (int i = 0; i < count; ++i) workers_[i]->handle = std::thread([this, i] { loop(i); });
}

void SearchThreadPool::start(std::function<void()> job, SearchShared* shared) {
  job_ = std::move(job);
  shared_ = shared;
  // Only worker 0 is told to run, and it wakes the others itself. thinking_ is set before that, so
  // woken idle workers spin ready for recruitment instead of blocking again.
  workers_[0]->data.state.store(kRunSearch, std::memory_order_release);
  thinking_.store(true, std::memory_order_release);
  workers_[0]->wake.set();
}

void SearchThreadPool::run_on_threads(int threads, const std::function<void(int)>& work) {
  threads = std::clamp(threads, 1, count_);
  work_ = &work;
  working_.store(threads, std::memory_order_release);
  for (int i = 0; i < threads; ++i) {
    workers_[i]->data.state.store(kRunPerft, std::memory_order_release);
    workers_[i]->wake.set();
  }
  while (working_.load(std::memory_order_acquire) != 0) platform::sleep_ms(1);
  work_ = nullptr;
}

void SearchThreadPool::loop(int index) {
  Worker& self = *workers_[index];
  SearchThread& data = self.data;
  // Evaluation and the tables count into this thread's record through this pointer.
  t_search_stats = &data.stats;
  // The search runs here, so a stack overflow in it must be reportable.
  platform::use_alternate_stack_on_this_thread();
  for (int spins = 0;;) {
    const int state = data.state.load(std::memory_order_acquire);
    if (state == kEnd) return;
    if (state == kReset || state == kResetToo) {
      data.state.store(kIdle, std::memory_order_release);
      continue;
    }
    if (state == kRunPerft || state == kRunPerftE || state == kRunDivide) {
      data.state.store(kBusy, std::memory_order_relaxed);
      (*work_)(index);
      data.state.store(kIdle, std::memory_order_release);
      working_.fetch_sub(1, std::memory_order_acq_rel);
      continue;
    }
    // Blocks only while no search is thinking; during a search an idle worker spins below so that
    // a split point can recruit it without a wake-up.
    if (!thinking_.load(std::memory_order_acquire) && state == kIdle) {
      if (trace_) trace_(2, text("Thread %d waiting for signal", index));
      const std::int64_t waited_from = platform::milliseconds_now();
      self.wake.wait();
      data.idle_since_ms = platform::milliseconds_now();
      if (trace_) trace_(2, text("Thread %d done waiting for signal (%ld ms)", index,
                                 static_cast<long>(data.idle_since_ms - waited_from)));
      continue;
    }
    if (state == kRunSearch) {
      data.state.store(kBusy, std::memory_order_relaxed);
      for (int i = 0; i < count_; ++i)
        if (i != index) workers_[i]->wake.set();
      job_();
      data.state.store(kIdle, std::memory_order_release);
      // Cleared after worker 0 is idle again, so on their next pass idle workers go back to
      // waiting for the wake signal.
      thinking_.store(false, std::memory_order_release);
      continue;
    }
    if (state == kAtSplitPoint) {
      work_at_split_point(data, *shared_);
      continue;
    }
    // Idle while a search runs: wait to be recruited.
    if (++spins < 64) {
      platform::cpu_pause();
    } else {
      spins = 0;
      std::this_thread::yield();
    }
  }
}

}  // namespace mq
