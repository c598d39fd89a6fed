#pragma once
// How much the book choice likes a candidate, and the line that shows why.
#include <string>

#include "book/book_candidates.h"

namespace velmora {

// The weight, mostly in 0..1 (annotations give 0, 5, 10 or 100), and in
// `formula` the terms it was made of (empty when an annotation decided).
double book_weight(const BookCandidate& candidate, std::string& formula);

// "?", "??", "!", "!!", "?!", "!?" for the annotation codes; empty otherwise.
std::string annotation_text(int annotation);

// The listing line of a candidate, without a newline; `position` is the one
// the candidate's move is played in.
std::string book_line(const EpdRecord& position, const BookCandidate& candidate);

}  // namespace velmora
