#include "platform/signals.h"

#include <windows.h>

#include <atomic>

namespace velmora {
namespace {

std::atomic<bool> g_terminate{false};

// Ctrl-C and Ctrl-Break are ignored, as an interrupt is elsewhere. Closing the
// console window, logging off or shutting down ask the program to end: it
// leaves as after "quit" while this handler holds the system's grace period.
// 32-bit Windows runs the handler on a thread of its own whose stack may be
// aligned to 4 bytes only: it realigns it for the compiler's SSE spills.
#if defined(__i386__)
__attribute__((force_align_arg_pointer))
#endif
BOOL WINAPI on_console_event(DWORD event) {
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  g_terminate.store(true, std::memory_order_relaxed);
  Sleep(2000);
  return TRUE;
}

}  // namespace

void install_signal_handlers() { SetConsoleCtrlHandler(on_console_event, TRUE); }

bool termination_requested() { return g_terminate.load(std::memory_order_relaxed); }

}  // namespace velmora
