#pragma once
// An auto-reset event: set() wakes one waiter, or the next one to wait.
#include <memory>

namespace mq::platform {

class Event {
 public:
  Event();
  ~Event();
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  void set();
  void wait();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace mq::platform
