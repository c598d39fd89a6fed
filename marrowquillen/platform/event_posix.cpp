/*
 * An auto-reset event built on a mutex, a condition variable and a flag; a set with no waiter is
 * kept until the next wait.
 */
#include "platform/event.h"

#include <condition_variable>
#include <mutex>

namespace mq::platform {

struct Event::State {
  std::mutex mutex;
  std::condition_variable condition;
  bool signalled = false;
};

Event::Event() : state_(std::make_unique<State>()) {}
Event::~Event() = default;

// Several sets before a wait collapse into one wake. The notify follows the unlock, so the woken
// waiter does not block on the mutex.
void Event::set() {
  {
    std::lock_guard<std::mutex> guard(state_->mutex);
    state_->signalled = true;
  }
  state_->condition.notify_one();
}

void Event::wait() {
  std::unique_lock<std::mutex> guard(state_->mutex);
  // The predicate guards against spurious wakeups; clearing the flag afterwards makes the event
  // reset itself.
  state_->condition.wait(guard, [this] { return state_->signalled; });
  state_->signalled = false;
}

}  // namespace mq::platform
