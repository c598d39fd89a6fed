/*
 * Gives the caller's identifier straight from Windows' GetCurrentThreadId.
 */
#include "platform/thread_id.h"

#include <windows.h>

namespace mq::platform {

unsigned long current_thread_id() { return GetCurrentThreadId(); }

}  // namespace mq::platform
