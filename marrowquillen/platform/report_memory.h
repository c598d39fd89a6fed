#pragma once
// The parts of the crash report that dump the failing process's memory: the
// code bytes at the instruction pointer and the top of the stack. Each system
// reads memory its own way, with a read that fails rather than faults.
#include <cstddef>
#include <cstdint>

#include "platform/report_text.h"

namespace mq::platform {

using ReadMemory = bool (*)(std::uintptr_t address, void* into, std::size_t size);

inline void write_code_bytes(ReportText& out, std::uintptr_t pc, ReadMemory read_memory) {
  out.text("\r\nBytes at CS:EIP:\r\n");
  for (int i = 0; i < 16; ++i) {
    unsigned char byte = 0;
    if (pc && read_memory(pc + static_cast<std::uintptr_t>(i), &byte, 1)) {
      out.hex(byte, 2);
      out.text(" ");
    } else {
      out.text("?? ");
    }
  }
}

// Sixteen rows of 32 bytes from the stack pointer up, in the process's own
// words: four 64-bit words a row, or eight 32-bit ones ("0x%08x:" and "%08x").
template <typename Word = std::uintptr_t>
void write_stack(ReportText& out, std::uintptr_t sp, ReadMemory read_memory) {
  constexpr int kDigits = 2 * sizeof(Word);
  constexpr int kWords = 32 / sizeof(Word);
  out.text("\r\n\r\nStack:\r\n");
  for (int row = 0; row < 16 && sp; ++row) {
    const std::uintptr_t at = sp + static_cast<std::uintptr_t>(row) * 32;
    out.text("0x");
    out.hex(at, kDigits);
    out.text(":");
    for (int word = 0; word < kWords; ++word) {
      Word value = 0;
      out.text(" ");
      if (read_memory(at + static_cast<std::uintptr_t>(word) * sizeof(Word), &value, sizeof(Word)))
        out.hex(value, kDigits);
      else
        for (int digit = 0; digit < kDigits; ++digit) out.text("?");
    }
    out.text("\r\n");
  }
}

}  // namespace mq::platform
