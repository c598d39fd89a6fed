/*
 * Turns a book candidate's statistics into a choice weight and builds the listing line that shows
 * it. An annotation decides the weight outright. Otherwise a candidate that is rarely chosen,
 * barely played or badly scored past ply 10 gets 0. Every other candidate gets a weighted mean of
 * its book result, its score mapped to 0.25..0.75 and the engine's own result. book_line calls
 * book_weight for the points and the formula text it prints.
 */
#include "book/book_weight.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "position/notation.h"
#include "search/search_text.h"

namespace velmora {
namespace {

// The annotations that decide the weight on their own.
std::optional<double> annotation_weight(int annotation) {
  switch (annotation) {
    case kMistake:
    case kBlunder:
    case kDubious:
      return 0.0;
    case kGoodMove:
      return 10.0;
    case kBrilliant:
      return 100.0;
    case kInteresting:
      return 5.0;
    default:
      return std::nullopt;
  }
}

// Past the first moves a known bad score rules the move out; black is allowed
// a little more because it starts a tempo behind.
bool score_rules_out(const BookCandidate& c) {
  // kNoScore never rules a move out; a ply of -1 does not get the early-move exemption, so it is
  // judged like a late move.
  if (c.score == kNoScore || (c.ply != -1 && c.ply <= 10)) return false;
  return c.score < (c.side == kWhite ? -35 : -45);
}

}  // namespace

double book_weight(const BookCandidate& c, std::string& formula) {
  formula.clear();
  if (const auto decided = annotation_weight(c.annotation)) return *decided;
  const double played = c.games + c.engine_games;
  if ((c.share > 0 && c.share < 0.1) || played < 3 || score_rules_out(c)) return 0;

  const double bookPart = c.book_fraction;
  // Example: a score of 40 gives 0.5 + 0.25 * 0.4 = 0.6, and scores beyond ±200 clamp to 0.75 or
  // 0.25. Without a score, the book fraction stands in.
  const double evalPart = c.score != kNoScore ? std::clamp(0.5 + 0.25 * c.score / 100.0, 0.25, 0.75) : bookPart;
  const double enginePart = c.engine_games >= 1 ? c.engine_fraction : bookPart;
  // The engine term weighs 0.06 at ply 0, 0.15 at ply 1 and 0.6 later. Up to ply 4 it is halved
  // again when a single engine game scored nothing.
  double engineWeight = c.ply == 0 ? 0.06 : 0.6;
  if (c.ply == 1) engineWeight *= 0.25;
  if (c.ply <= 4 && c.engine_games == 1 && enginePart == 0) engineWeight *= 0.5;
  const double evalWeight = c.ply < 10 ? 0.5 : 1.0;
  // Example at ply 12 with engine games: total = 1 + 1 + 0.6 = 2.6, so the three terms weigh about
  // 0.38, 0.38 and 0.23.
  const double total = 1 + evalWeight + engineWeight;

  char text[128];
  std::snprintf(text, sizeof text, "(%.2lf*%2.0lf+%.2lf*%2.0lf+%.2lf*%2.0lf)", 1 / total, bookPart * 100,
                evalWeight / total, evalPart * 100, engineWeight / total, enginePart * 100);
  formula = text;
  return bookPart / total + evalPart * evalWeight / total + enginePart * engineWeight / total;
}

std::string annotation_text(int annotation) {
  switch (annotation) {
    case kMistake:
      return "?";
    case kBlunder:
      return "??";
    case kGoodMove:
      return "!";
    case kBrilliant:
      return "!!";
    case kDubious:
      return "?!";
    case kInteresting:
      return "!?";
    default:
      return "";
  }
}

std::string book_line(const EpdRecord& position, const BookCandidate& c) {
  const std::string annotation = annotation_text(c.annotation);
  std::string line = annotation.empty() ? " " : annotation;
  const std::string san = move_to_san(c.move, position);
  char text[256];
  if (c.score == kNoScore) {
    std::snprintf(text, sizeof text, "%5s", san.c_str());
  } else {
    std::snprintf(text, sizeof text, "%5s{%s}", san.c_str(), eval_text(c.score).c_str());
  }
  line += text;
  std::snprintf(text, sizeof text, " %2.0lf%% (%6.0lf games) scoring %2.0lf%%", c.share * 100, c.games,
                c.book_fraction * 100);
  line += text;
  if (c.engine_games >= 1) {
    std::snprintf(text, sizeof text, ", Velmora scored %2.0lf%% (%4.0lf games)", c.engine_fraction * 100,
                  c.engine_games);
    line += text;
  } else {
    // Spaces stand in for the absent engine figures.
    line += std::string(32, ' ');
  }
  std::string formula;
  const double weight = book_weight(c, formula);
  std::snprintf(text, sizeof text, " => %2.0lf Pts %s", weight * 100, formula.c_str());
  return line + text;
}

}  // namespace velmora
