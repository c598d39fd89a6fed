/*
 * Converts internal scores into three text forms (console and xboard numbers, UCI "cp"/"mate"
 * text, and pawn decimals) and builds the console thinking and fail-high lines from them. A
 * variation is written by replaying its moves on a copy of the root record. The replay stops at
 * the first move that is not legal in the replayed position.
 */
#include "search/search_text.h"

#include <cstdio>
#include <cstdlib>

#include "position/make_move.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/score.h"

namespace velmora {
namespace {

// What xboard shows for a mate in n moves: this value minus n.
constexpr int kShownMate = 32767;

}  // namespace

std::string score_text(int score) {
  int shown;
  // kNoScore, the ±kInfinity window bounds and anything beyond kMateScore are all shown as -32767,
  // the same value as a mate against in zero moves.
  if (score == kNoScore || std::abs(score) > kMateScore) {
    shown = -kShownMate;
  } else if (score > kMateThreshold) {
    // If mate_moves gives 3, the text is 32764; a mate against in 3 gives -32764.
    shown = kShownMate - mate_moves(score);
  } else if (score < -kMateThreshold) {
    shown = mate_moves(score) - kShownMate;
  } else {
    shown = score;
  }
  return std::to_string(shown);
}

std::string uci_score_text(int score) {
  // Out-of-range scores become "cp 0", not a mate. For a mate against, the minus sign comes from
  // the literal prefix.
  if (score == kNoScore || std::abs(score) > kMateScore) return "cp 0";
  if (score > kMateThreshold) return "mate " + std::to_string(mate_moves(score));
  if (score < -kMateThreshold) return "mate -" + std::to_string(mate_moves(score));
  return "cp " + std::to_string(score);
}

std::string eval_text(int score) {
  char text[32];
  // Unlike score_text, both ends of this range are inclusive, so exactly kMateThreshold already
  // prints as a mate.
  if (score >= kMateThreshold && score <= kMateScore) {
    std::snprintf(text, sizeof text, "Mat%02d", mate_moves(score));
    return text;
  }
  if (score >= -kMateScore && score <= -kMateThreshold) {
    std::snprintf(text, sizeof text, "-Mat%02d", mate_moves(score));
    return text;
  }
  // 25 prints as "0.25000" and is trimmed to "0.25"; 100 becomes "1." and gets its "0" back as
  // "1.0". kNoScore also lands here and prints as pawns.
  std::snprintf(text, sizeof text, "%.5lf", score / 100.0);
  std::string result = text;
  while (result.back() == '0') result.pop_back();
  if (result.back() == '.') result += '0';
  return result;
}

std::string variation_san(const EpdRecord& root, const Move* moves, int count) {
  std::string text;
  EpdRecord record = root;
  // Works on a copy so the caller's root is left unchanged. Each move is written before it is
  // applied, because its SAN depends on the position it is played from.
  for (int i = 0; i < count && is_legal_move(record, moves[i]); ++i) {
    if (i > 0) text += ' ';
    text += move_to_san(moves[i], record);
    apply_move(record, moves[i]);
  }
  return text;
}

std::string variation_coordinates(const EpdRecord& root, const Move* moves, int count, int castleStyle) {
  std::string text;
  EpdRecord record = root;
  for (int i = 0; i < count && is_legal_move(record, moves[i]); ++i) {
    if (i > 0) text += ' ';
    // The castling rights and side of the replayed record decide how a castling move is written at
    // that point in the line.
    text += move_to_coordinate(moves[i], record.castling, record.side, castleStyle);
    apply_move(record, moves[i]);
  }
  return text;
}

std::string wrap_console_line(std::string text) {
  std::string wrapped;
  // Each continuation line is checked again, so a very long line is cut several times. A line with
  // no blank at index 74 or later is left whole. The search starts past the 26-blank indent, so
  // the indent can never cause an endless loop.
  while (text.size() >= 80) {
    const auto cut = text.find(' ', 74);
    if (cut == std::string::npos) break;
    wrapped += text.substr(0, cut) + "\n";
    text = std::string(26, ' ') + text.substr(cut + 1);
  }
  return wrapped + text;
}

std::string format_thinking_line(const ThinkingLine& line, bool wrap) {
  const bool noScore = line.score == kNoScore || std::abs(line.score) > kMateScore;
  // A final line without a usable score is dropped entirely; other lines without a score print an
  // empty score field.
  if (noScore && std::string(line.marker) == "->") return {};
  const std::string score = noScore ? std::string() : score_text(line.score);
  char head[128];
  // With centiseconds, 1.234 s prints as 123; otherwise it prints as 1.
  std::snprintf(head, sizeof head, "%2d%2s %5s  %3.0lf %8lld  ", line.depth, line.marker, score.c_str(),
                line.centiseconds ? line.elapsed * 100 : line.elapsed, static_cast<long long>(line.nodes));
  std::string text = head;
  if (!line.predicted.empty()) text += " (" + line.predicted + ") ";
  text += line.san;
  return (wrap ? wrap_console_line(text) : text) + "\n";
}

std::string format_fail_high_line(int depth, int alphaScore, double elapsed, bool centiseconds, int64_t nodes,
                                  const std::string& predicted, const std::string& sanMove) {
  char head[128];
  // The marker is fixed to ". ", the score is the alpha bound, and the move is followed by "!".
  std::snprintf(head, sizeof head, "%2d%c%c %5s  %3.0lf %8lld  ", depth, '.', ' ', score_text(alphaScore).c_str(),
                centiseconds ? elapsed * 100 : elapsed, static_cast<long long>(nodes));
  std::string text = head;
  if (!predicted.empty()) text += " (" + predicted + ") ";
  return text + sanMove + "!\n";
}

int64_t nodes_per_second(int64_t nodes, double seconds) {
  // Zero or negative time gives the node count itself instead of dividing by zero; 500000 nodes in
  // 2.0 s give 250000.
  return seconds > 0 ? static_cast<int64_t>(static_cast<double>(nodes) / seconds) : nodes;
}

}  // namespace velmora
