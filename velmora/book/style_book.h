#pragma once
// The style book: opening moves the user has marked with annotation glyphs
// in a text file, one line of moves from the start position per line, e.g.
// "1.e4! e5 2.Nf3 Nc6 3.Bb5!?". It maps the position each marked move leads
// to onto the annotation code, which overrules the book's own.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "book/book_messages.h"

namespace velmora {

inline constexpr const char* kStyleFileName = "z_style.txt";

class StyleBook {
 public:
  // Replaces the contents with the file's; a missing file gives an empty book.
  // Only lines beginning with "1" are read; a move that cannot be read ends
  // its line with a message, the moves before it still count.
  void Load(const std::string& file, const MessageOut& out);
  std::optional<int> Lookup(uint64_t key) const;
  std::size_t size() const { return codes_.size(); }

 private:
  std::unordered_map<uint64_t, uint16_t> codes_;
};

}  // namespace velmora
