#pragma once
// The engine reads and writes its files (ini, book, learning, logs, test
// output) in its working folder. Started from a folder it cannot write, such
// as the one a menu or a system service gives it, it moves to a folder of its
// own in the user's data folder instead, so nothing is lost or refused.

namespace velmora {

// Leaves the working folder as it is when it can be written; otherwise makes
// and enters the per-user folder for `program` (on POSIX
// $XDG_DATA_HOME/<program>, by default ~/.local/share/<program>). When that
// fails too, the working folder stays as it was.
void settle_working_folder(const char* program);

}  // namespace velmora
