/*
 * Returns the C library's text for the calling thread's errno.
 */
#include "platform/system_error.h"

#include <cerrno>
#include <cstring>

namespace velmora {

std::string last_system_error() { return std::strerror(errno); }

}  // namespace velmora
