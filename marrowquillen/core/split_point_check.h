#pragma once
// The consistency of the split-point lists: every split point of a thread's
// stack lies on the thread's chain (its `sp` and their parents), and every
// thread whose bit is set in one of them has it on its own chain. A breach
// is a fault of the program itself, never of its input: the state of every
// thread and split point goes to "CRASH_<n>.txt" and the program ends through
// the crash handler.
#include <string>

#include "core/search.h"

namespace mq {

// Must be called under the global split lock (chains change only under it).
bool split_points_consistent(const SearchThread& thread);

// The state of every search thread and its split points, as written to the
// crash file.
std::string split_point_state();

// Checks `thread`; on a breach writes the crash file and aborts.
void check_split_points(const SearchThread& thread);

}  // namespace mq
