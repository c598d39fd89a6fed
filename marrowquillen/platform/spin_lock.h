#pragma once
// A spin lock on an atomic exchange. It pauses, then yields while it spins,
// so that many threads on few cores still make progress.
#include <atomic>
#include <cstdint>
#include <thread>

namespace mq::platform {

inline void cpu_pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Lock word usable inside table entries (4 bytes, like the entry layouts want).
using LockWord = std::atomic<std::uint32_t>;

inline void lock(LockWord& word) {
  for (int spins = 0; word.exchange(1, std::memory_order_acquire) != 0;) {
    while (word.load(std::memory_order_relaxed) != 0) {
      if (++spins < 64)
        cpu_pause();
      else
        std::this_thread::yield();
    }
  }
}
inline void unlock(LockWord& word) { word.store(0, std::memory_order_release); }

class SpinLock {
 public:
  void lock() { platform::lock(word_); }
  void unlock() { platform::unlock(word_); }

 private:
  LockWord word_{0};
};

}  // namespace mq::platform
