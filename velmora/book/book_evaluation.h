#pragma once
// "evalbook": every position of the book that can be reached from the start
// is searched once and its score kept in an EPD file, then the scores are
// written into the book. Each result is added to the file as soon as it is
// found, so a run that is stopped goes on where it stopped the next time.
#include <functional>
#include <string>

#include "book/book_messages.h"
#include "book/learned_store.h"
#include "book/style_book.h"

namespace velmora {

inline constexpr const char* kBookEvalFileName = "velmora_book_eval.epd";
constexpr int kBookEvalDepth = 12;

// Searches a position to a depth without a time limit; returns it with the
// search's results: "acd", "acs", "ce" (for the side to move), "bm" and "pv".
using PositionAnalysis = std::function<EpdRecord(const EpdRecord& position, int depth)>;

struct BookEvaluation {
  std::string book = kBookFileName;
  std::string evaluations = kBookEvalFileName;
  const StyleBook* style = nullptr;  // its positions count as book positions
  LearnedStore* store = nullptr;     // the book-evaluated positions; required
  PositionAnalysis analyse;          // required
  int depth = kBookEvalDepth;
  MessageOut out;
};

// False, with a message, when the evaluation file or the book cannot be
// read or written; the book is then left as it was.
bool evaluate_book(const BookEvaluation& job);

}  // namespace velmora
