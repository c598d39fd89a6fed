#pragma once
// Included before every source of the browser build. Debian's emscripten
// ships a C++ library from before std::atomic_ref and the floating-point
// std::to_chars; the engine uses both. The forms below follow the standard's
// definitions for what the engine calls and stand aside once the library has
// its own.
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#if !defined(__cpp_lib_atomic_ref)
namespace std {

template <class T>
class atomic_ref {
 public:
  explicit atomic_ref(T& object) : object_(&object) {}
  T load(memory_order order = memory_order_seq_cst) const { return __atomic_load_n(object_, int(order)); }
  void store(T value, memory_order order = memory_order_seq_cst) const {
    __atomic_store_n(object_, value, int(order));
  }
  bool compare_exchange_strong(T& expected, T desired, memory_order order = memory_order_seq_cst) const {
    // A failed exchange only loads: it may not be a release.
    const int failure = order == memory_order_acq_rel ? int(memory_order_acquire)
                        : order == memory_order_release ? int(memory_order_relaxed) : int(order);
    return __atomic_compare_exchange_n(object_, &expected, desired, false, int(order), failure);
  }
  T fetch_or(T value, memory_order order = memory_order_seq_cst) const {
    return __atomic_fetch_or(object_, value, int(order));
  }

 private:
  T* object_;
};

}  // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 15000
namespace std {

// The shortest text that reads back to the same value, in fixed or
// scientific notation, whichever is shorter (fixed on a tie).
inline to_chars_result to_chars(char* first, char* last, double value) {
  char scientific[40];
  int digits = 1;
  for (; digits < 17; ++digits) {
    snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
    if (strtod(scientific, nullptr) == value) break;
  }
  snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
  const char* e = strchr(scientific, 'e');
  const int exponent = e ? atoi(e + 1) : 0;
  char fixed[400];
  const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
  snprintf(fixed, sizeof fixed, "%.*f", decimals, value);
  const char* text = strlen(fixed) <= strlen(scientific) ? fixed : scientific;
  const size_t size = strlen(text);
  if (size > size_t(last - first)) return {last, errc::value_too_large};
  memcpy(first, text, size);
  return {first + size, errc()};
}

}  // namespace std
#endif
