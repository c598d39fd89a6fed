#include "platform/signals.h"

#include <atomic>
#include <csignal>

namespace velmora {
namespace {

std::atomic<bool> g_terminate{false};

extern "C" void on_terminate(int) { g_terminate.store(true, std::memory_order_relaxed); }

}  // namespace

void install_signal_handlers() {
  std::signal(SIGINT, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);  // a GUI that closes its end must not kill us mid-write
  std::signal(SIGTERM, on_terminate);
}

bool termination_requested() { return g_terminate.load(std::memory_order_relaxed); }

}  // namespace velmora
