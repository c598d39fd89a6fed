#pragma once
// The system's own wording of the failure the calling thread met last, for
// messages that tell the user why a file could not be read or written.
#include <string>

namespace velmora {

std::string last_system_error();

}  // namespace velmora
