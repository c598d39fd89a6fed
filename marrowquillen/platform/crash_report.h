#pragma once
// The crash report: on a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL,
// SIGABRT) a report is written to "ERRORLOG.TXT" next to the executable,
// then the signal's default action runs (a core dump, when allowed).
//
// The handler may only use async-signal-safe calls, so everything that needs
// allocation or formatting (paths, user, system, processor, memory, the
// loaded modules) is gathered when the handler is installed; the handler
// formats into a static buffer and writes it with write(2). It runs on an
// alternate stack, so a stack overflow is reported too.
#include <string>

namespace mq::platform {

// `folder` overrides the executable's folder (tests); empty: next to it, or
// in the working folder when the executable's folder cannot be written.
void install_crash_handler(const std::string& program_name, const std::string& folder = "");

// Gives the calling thread an alternate signal stack of its own, so a stack
// overflow on that thread is reported too (each thread's signals run on its
// own alternate stack). Once per thread; the installing thread has one.
void use_alternate_stack_on_this_thread();

// Writes to address 0: the deliberate fault the tests crash the program with.
[[noreturn]] void fault_for_test();

}  // namespace mq::platform
