#pragma once
// Text of the crash report, appended to a fixed buffer without allocation,
// locale or library formatting: the report is written while the process is
// failing (inside a signal handler on POSIX). Text past the end is dropped.
#include <cstddef>

namespace mq::platform {

class ReportText {
 public:
  ReportText(char* buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) {}

  const char* data() const { return buffer_; }
  std::size_t size() const { return size_; }

  void text(const char* s) {
    while (*s && size_ + 1 < capacity_) buffer_[size_++] = *s++;
  }
  // Zero-padded to `width` digits.
  void unsigned_number(unsigned long long v, unsigned base, int width) {
    char digits[32];
    int count = 0;
    do {
      digits[count++] = "0123456789abcdef"[v % base];
      v /= base;
    } while (v && count < 32);
    for (int i = count; i < width; ++i) text("0");
    while (count > 0 && size_ + 1 < capacity_) buffer_[size_++] = digits[--count];
  }
  void decimal(long long v, int width = 0) {
    unsigned long long magnitude = static_cast<unsigned long long>(v);
    if (v < 0) {
      text("-");
      magnitude = 0 - magnitude;
    }
    unsigned_number(magnitude, 10, width);
  }
  void hex(unsigned long long v, int width) { unsigned_number(v, 16, width); }

 private:
  char* buffer_;
  std::size_t capacity_;
  std::size_t size_ = 0;
};

}  // namespace mq::platform
