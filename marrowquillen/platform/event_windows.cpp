/*
 * An auto-reset event on a Windows event object, owned by State and closed with it.
 */
#include "platform/event.h"

#include <windows.h>

namespace mq::platform {

struct Event::State {
  // FALSE for manual reset makes it auto-reset: each set releases one waiter.
  HANDLE handle = CreateEventW(nullptr, FALSE, FALSE, nullptr);  // auto-reset, not signalled
  ~State() {
    if (handle) CloseHandle(handle);
  }
};

Event::Event() : state_(std::make_unique<State>()) {}
Event::~Event() = default;

void Event::set() { SetEvent(state_->handle); }

// Waits without a timeout; the results of SetEvent and the wait are not checked.
void Event::wait() { WaitForSingleObject(state_->handle, INFINITE); }

}  // namespace mq::platform
