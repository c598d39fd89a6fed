#pragma once
// The crash report: when the program fails (a fatal signal on POSIX, an
// unhandled exception on Windows, and abort() on both) a report is written
// to "ERRORLOG.TXT" next to the executable; on Windows a minidump
// "CRASH_<n>.dmp" follows when the debug-help library can be loaded. The
// process then ends as it would have without the handler (by the signal, or
// with the exception code as its exit code).
//
// On POSIX the handler may only use async-signal-safe calls, so everything
// that needs allocation or formatting (paths, user, system, processor,
// memory, the loaded modules) is gathered when the handler is installed; the
// handler formats into a static buffer and writes it with write(2). It runs
// on an alternate stack, so a stack overflow is reported too.
#include <string>

namespace mq::platform {

// `folder` overrides the executable's folder (tests); empty: next to it, or
// in the working folder when the executable's folder cannot be written.
void install_crash_handler(const std::string& program_name, const std::string& folder = "");

// Keeps stack in reserve on the calling thread for reporting its own stack
// overflow (on POSIX an alternate signal stack, on Windows a stack
// guarantee). Once per thread; the installing thread has it.
void use_alternate_stack_on_this_thread();

// Writes to address 0: the deliberate fault the tests crash the program with.
[[noreturn]] void fault_for_test();

}  // namespace mq::platform
