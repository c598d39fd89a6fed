#pragma once
// What the book and learning code needs from the program around it: where
// its messages go and the names of its files.
#include <functional>
#include <string>

namespace velmora {

// Receives each message as one complete line, "\n" included. Lines beginning
// with ">" are diagnostics. May be empty (nothing is sent).
using MessageOut = std::function<void(const std::string&)>;

inline void emit(const MessageOut& out, const std::string& text) {
  if (out) out(text);
}

inline constexpr const char* kBookFileName = "z_book.bin";
inline constexpr const char* kLearnFileName = "z_learn.epd";

}  // namespace velmora
