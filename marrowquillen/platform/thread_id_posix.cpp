/*
 * Gives pthread_self, cast to unsigned long, as the caller's identifier.
 */
#include "platform/thread_id.h"

#include <pthread.h>

namespace mq::platform {

unsigned long current_thread_id() { return static_cast<unsigned long>(pthread_self()); }

}  // namespace mq::platform
