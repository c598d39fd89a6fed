#pragma once
// The calling thread's identifier, as the system's tools show it.
namespace mq::platform {

unsigned long current_thread_id();

}  // namespace mq::platform
