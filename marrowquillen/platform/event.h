#pragma once
// An auto-reset event: set() wakes one waiter, or the next one to wait.
#include <condition_variable>
#include <mutex>

namespace mq::platform {

class Event {
 public:
  void set() {
    {
      std::lock_guard<std::mutex> guard(mutex_);
      signalled_ = true;
    }
    condition_.notify_one();
  }
  void wait() {
    std::unique_lock<std::mutex> guard(mutex_);
    condition_.wait(guard, [this] { return signalled_; });
    signalled_ = false;
  }

 private:
  std::mutex mutex_;
  std::condition_variable condition_;
  bool signalled_ = false;
};

}  // namespace mq::platform
