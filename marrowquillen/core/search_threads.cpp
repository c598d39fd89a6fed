#include "core/search_threads.h"

#include <algorithm>

#include "platform/spin_lock.h"

namespace mq {

SearchThreadPool g_search_threads;

void SearchThreadPool::create(int count) {
  for (int i = 0; i < count_; ++i) {
    workers_[i]->state.store(kEnd, std::memory_order_release);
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
  set_search_threads(threads, count);
  count_ = count;
  for (int i = 0; i < count; ++i) workers_[i]->handle = std::thread([this, i] { loop(i); });
}

void SearchThreadPool::start(std::function<void()> job) {
  job_ = std::move(job);
  workers_[0]->state.store(kRunSearch, std::memory_order_release);
  thinking_.store(true, std::memory_order_release);
  workers_[0]->wake.set();
}

void SearchThreadPool::loop(int index) {
  Worker& self = *workers_[index];
  for (int spins = 0;;) {
    const int state = self.state.load(std::memory_order_acquire);
    if (state == kEnd) return;
    if (state == kReset || state == kResetToo) {
      self.state.store(kIdle, std::memory_order_release);
      continue;
    }
    if (!thinking_.load(std::memory_order_acquire) && state == kIdle) {
      self.wake.wait();
      continue;
    }
    if (state == kRunSearch) {
      self.state.store(kBusy, std::memory_order_relaxed);
      for (int i = 0; i < count_; ++i)
        if (i != index) workers_[i]->wake.set();
      job_();
      self.state.store(kIdle, std::memory_order_release);
      thinking_.store(false, std::memory_order_release);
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
