// The thinking lines of the main context.
#include <cstdio>

#include "platform/clock.h"
#include "position/notation.h"
#include "search/root_searcher.h"
#include "search/search_text.h"

namespace velmora {
namespace {

// Compared with host_->Protocol(); every value other than these two takes the non-UCI path, with
// times in centiseconds.
constexpr int kConsoleProtocol = 0;
constexpr int kUciProtocol = 3;

}  // namespace

// The predicted move is the game's last move. It is written from the position before that move,
// whose castling rights and side to move the coordinate text needs.
std::string RootSearcher::PredictedMoveText() const {
  if (!pondering()) return {};
  const EpdRecord before = game_->PositionBeforeLastMove();
  return move_to_coordinate(game_->LastMove(), before.castling, before.side, host_->CastleStyle());
}

void RootSearcher::PrintStatusLine(ThreadContext& context) {
  // After the host's own status line, the easy captures are listed on one line, or nothing when
  // there are none.
  host_->PrintStatusLine(context.nodes[0].fifty, root_.position.phase, table_.age(), thread_count_);
  if (context.easy_captures.count == 0) return;
  std::string line = ">Easy capture(s) : ";
  for (int i = 0; i < context.easy_captures.count; ++i) {
    if (i > 0) line += ' ';
    line += move_to_coordinate(context.easy_captures.moves[i], root_.castling, root_.side, host_->CastleStyle());
  }
  host_->Print(line + "\n");
}

void RootSearcher::PrintThinkingLine(ThreadContext& context, const char* marker, int score,
                                     const PrincipalVariation& line) {
  // Only thread 0 prints, only when its print flag is set, and only from iteration settings_.noise
  // onward: a noise of 4 hides iterations 1 to 3.
  if (context.thread_number != 0 || !context.print || context.iteration_count < settings_.noise) return;
  const double elapsed = seconds_now() - search_start_.load();
  const int64_t nodes = TotalNodes();
  if (host_->Protocol() == kUciProtocol) {
    char head[160];
    std::snprintf(head, sizeof head, "info score %s depth %d nodes %lld nps %lld time %lld pv ",
                  uci_score_text(score).c_str(), context.iteration_count, static_cast<long long>(nodes),
                  static_cast<long long>(nodes_per_second(nodes, elapsed)), static_cast<long long>(elapsed * 1000));
    // snprintf cuts the head at 160 characters; the variation follows in coordinate notation.
    std::string text = head + variation_coordinates(root_, line.moves, line.count, host_->CastleStyle());
    text += " hashfull " + std::to_string(table_.fill_permille());
    if (context.tablebase_hits > 0) text += " tbhits " + std::to_string(context.tablebase_hits);
    host_->Print(text + "\n");
    return;
  }
  ThinkingLine thinking;
  thinking.depth = context.iteration_count;
  thinking.marker = marker;
  thinking.score = score;
  thinking.elapsed = elapsed;
  // The console shows seconds, and every other protocol gets centiseconds.
  thinking.centiseconds = host_->Protocol() != kConsoleProtocol;
  thinking.nodes = nodes;
  thinking.predicted = PredictedMoveText();
  thinking.san = variation_san(root_, line.moves, line.count);
  host_->Print(format_thinking_line(thinking, host_->Protocol() == kConsoleProtocol));
}

void RootSearcher::PrintFailHighLine(ThreadContext& context, int alpha, Move move) {
  if (context.thread_number != 0 || !context.print || context.iteration_count < settings_.noise) return;
  const double elapsed = seconds_now() - search_start_.load();
  const int64_t nodes = TotalNodes();
  if (host_->Protocol() == kUciProtocol) {
    // In UCI, the periodic report goes out first, then a lowerbound line whose pv is just the
    // failing-high move.
    PrintPeriodicReport(context);
    char text[256];
    std::snprintf(text, sizeof text, "info score %s lowerbound depth %d nodes %lld nps %lld time %lld pv %s\n",
                  uci_score_text(alpha).c_str(), context.iteration_count, static_cast<long long>(nodes),
                  static_cast<long long>(nodes_per_second(nodes, elapsed)), static_cast<long long>(elapsed * 1000),
                  move_to_coordinate(move, root_.castling, root_.side, host_->CastleStyle()).c_str());
    host_->Print(text);
    return;
  }
  // Other protocols get the move in SAN, together with the predicted move when pondering.
  host_->Print(format_fail_high_line(context.iteration_count, alpha, elapsed, host_->Protocol() != kConsoleProtocol,
                                     nodes, PredictedMoveText(), move_to_san(move, root_)));
}

}  // namespace velmora
