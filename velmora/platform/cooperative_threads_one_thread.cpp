#include "platform/cooperative_threads.h"

#include <emscripten/emscripten.h>
#include <emscripten/fiber.h>
#include <errno.h>
#include <pthread.h>
#include <time.h>

#include <algorithm>
#include <memory>
#include <vector>

// The browser build without threads: every thread the engine starts (the
// console reader, the clock ticker) becomes a fiber on the one thread, and the
// runtime's thread calls that would block give the turn to the next fiber
// instead. The C library of this build has no threads; its pthread_create,
// pthread_join, pthread_cond_timedwait and nanosleep are replaced here. Locks
// stay the library's no-ops: a fiber is never interrupted, it only gives the
// turn away inside these calls.
//
// The page's messages (velmora_input) are handled only while no fiber runs:
// the main thread lets them in through emscripten_sleep at the start of each
// round of turns.

namespace {

constexpr std::size_t kFiberStackBytes = 256 * 1024;
// What a fiber's call stack needs while it is unwound to give the turn away;
// the main thread's holds a whole search.
constexpr std::size_t kFiberUnwindBytes = 64 * 1024;
constexpr std::size_t kMainUnwindBytes = 1024 * 1024;
// How often a long computation gives the turn away, and how often the page's
// messages come in during one (each such pause costs the browser's timer
// granularity, a few milliseconds).
constexpr double kTurnMs = 10;
constexpr double kPageTurnMs = 50;
constexpr int kCallsPerClockReading = 1024;

struct Fiber {
  emscripten_fiber_t context{};
  void* (*start)(void*) = nullptr;
  void* argument = nullptr;
  bool finished = false;
  std::unique_ptr<char[]> stack;
  std::unique_ptr<char[]> unwind;
};

// [0] is the main thread; the others in the order they started.
std::vector<std::unique_ptr<Fiber>> g_fibers;
std::size_t g_current = 0;
double g_last_turn = 0;
double g_last_page_turn = 0;

void adopt_main_thread() {
  if (!g_fibers.empty()) return;
  auto main = std::make_unique<Fiber>();
  main->unwind = std::make_unique<char[]>(kMainUnwindBytes);
  emscripten_fiber_init_from_current_context(&main->context, main->unwind.get(), kMainUnwindBytes);
  g_fibers.push_back(std::move(main));
}

// Gives the turn to the next fiber that has not finished; it comes back once
// every other fiber has had its turn. From the main thread the page gets its
// turn first (`page_ms`: how long it may take).
void give_turn(int page_ms) {
  if (g_current == 0) {
    emscripten_sleep(page_ms);
    g_last_page_turn = emscripten_get_now();
  }
  std::size_t next = g_current;
  do next = (next + 1) % g_fibers.size(); while (g_fibers[next]->finished && next != g_current);
  if (next == g_current) return;
  Fiber& from = *g_fibers[g_current];
  g_current = next;
  emscripten_fiber_swap(&from.context, &g_fibers[next]->context);
}

// A blocked thread: the page's turn may be a short pause (nothing else runs).
void wait_turn() {
  if (g_fibers.empty()) {
    emscripten_sleep(1);
    return;
  }
  give_turn(1);
}

void run_fiber(void* data) {
  Fiber& fiber = *static_cast<Fiber*>(data);
  fiber.start(fiber.argument);
  fiber.finished = true;
  // A finished fiber is never resumed.
  for (;;) give_turn(1);
}

double ms_of(const timespec& t) { return static_cast<double>(t.tv_sec) * 1000.0 + t.tv_nsec / 1e6; }

}  // namespace

namespace velmora {

void let_other_threads_run() {
  static int calls = 0;
  if (++calls < kCallsPerClockReading) return;
  calls = 0;
  if (g_fibers.empty() || g_current != 0) return;
  const double now = emscripten_get_now();
  if (now - g_last_turn < kTurnMs) return;
  g_last_turn = now;
  if (now - g_last_page_turn >= kPageTurnMs) {
    give_turn(0);
    return;
  }
  // Another round without the page: the main thread's turn comes first.
  std::size_t next = 1;
  while (next < g_fibers.size() && g_fibers[next]->finished) ++next;
  if (next == g_fibers.size()) return;
  g_current = next;
  emscripten_fiber_swap(&g_fibers[0]->context, &g_fibers[next]->context);
}

}  // namespace velmora

extern "C" {

int pthread_create(pthread_t* thread, const pthread_attr_t*, void* (*start)(void*), void* argument) {
  adopt_main_thread();
  auto fiber = std::make_unique<Fiber>();
  fiber->start = start;
  fiber->argument = argument;
  fiber->stack = std::make_unique<char[]>(kFiberStackBytes);
  fiber->unwind = std::make_unique<char[]>(kFiberUnwindBytes);
  emscripten_fiber_init(&fiber->context, run_fiber, fiber.get(), fiber->stack.get(), kFiberStackBytes,
                        fiber->unwind.get(), kFiberUnwindBytes);
  *thread = reinterpret_cast<pthread_t>(fiber.get());
  g_fibers.push_back(std::move(fiber));
  return 0;
}

int pthread_join(pthread_t thread, void** result) {
  const auto found = std::find_if(g_fibers.begin(), g_fibers.end(),
                                  [&](const auto& f) { return reinterpret_cast<pthread_t>(f.get()) == thread; });
  if (found == g_fibers.end()) return ESRCH;
  Fiber* fiber = found->get();
  while (!fiber->finished) wait_turn();
  // The finished fiber is off every stack now: its memory can go.
  const Fiber* current = g_fibers[g_current].get();
  g_fibers.erase(std::find_if(g_fibers.begin(), g_fibers.end(), [&](const auto& f) { return f.get() == fiber; }));
  g_current = static_cast<std::size_t>(
      std::find_if(g_fibers.begin(), g_fibers.end(), [&](const auto& f) { return f.get() == current; }) -
      g_fibers.begin());
  if (result) *result = nullptr;
  return 0;
}

// Waits by giving turns until the deadline; a wake-up before it is allowed
// (callers test their condition again), so notify needs nothing.
int pthread_cond_timedwait(pthread_cond_t*, pthread_mutex_t*, const timespec* deadline) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  if (ms_of(now) >= ms_of(*deadline)) return ETIMEDOUT;
  wait_turn();
  return 0;
}

int nanosleep(const timespec* duration, timespec* remaining) {
  const double end = emscripten_get_now() + ms_of(*duration);
  do wait_turn(); while (emscripten_get_now() < end);
  if (remaining) *remaining = timespec{};
  return 0;
}

}  // extern "C"
