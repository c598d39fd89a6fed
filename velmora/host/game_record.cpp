/*
 * Keeps a game as a start position plus a list of history entries, with current_ advanced move by
 * move in PlayMove and rebuilt from start_ by TakeBack through PositionAt. Each entry records the
 * move, its kind, its time span and the position key before and after it. The fifty-move count and
 * the repetition test are worked out from that history alone, scanning back from its end.
 */
#include "host/game_record.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/clock.h"
#include "position/make_move.h"
#include "position/movegen.h"

namespace velmora {
namespace {

std::string today_tag() {
  const WallTime now = wall_time_now();
  char text[16];
  // The date tag is zero-padded to four, two and two digits, separated by dots.
  std::snprintf(text, sizeof text, "%04d.%02d.%02d", now.year, now.month, now.day);
  return text;
}

}  // namespace

GameRecord::GameRecord() { SetStartPosition(kStartFen); }

bool GameRecord::SetStartPosition(const std::string& fen) {
  EpdRecord record;
  // The text is parsed into a local record first, so a failed parse leaves the start position,
  // history, names and tags as they were.
  if (!parse_epd(record, fen, true)) return false;
  start_ = record;
  current_ = record;
  history_.clear();
  ponder_count = 0;
  white_name.clear();
  black_name.clear();
  engine_side = kNoSide;
  tags.result = GameResult::kUnknown;
  tags.own_rating = 0;
  tags.opponent_rating = 0;
  tags.date = today_tag();
  return true;
}

void GameRecord::Clear() {
  current_ = start_;
  history_.clear();
  white_name.clear();
  black_name.clear();
  engine_side = kNoSide;
}

void GameRecord::PlayMove(Move move, int kind) {
  HistoryEntry entry;
  entry.move = move;
  entry.kind = kind;
  entry.end_time = seconds_now();
  // A move's span starts where the previous move's ended, so the first move of a game spans zero
  // seconds.
  entry.start_time = history_.empty() ? entry.end_time : history_.back().end_time;
  entry.key_before = current_.position.key;
  apply_move(current_, move);
  entry.key_after = current_.position.key;
  history_.push_back(std::move(entry));
}

bool GameRecord::TakeBack() {
  if (history_.empty()) return false;
  history_.pop_back();
  // The remaining moves are replayed from start_ rather than one move being undone.
  current_ = PositionAt(PlyCount());
  return true;
}

EpdRecord GameRecord::PositionAt(int ply) const {
  // Any ply out of range, -1 included, falls back to the current position; a ply equal to PlyCount
  // replays every move.
  if (ply < 0 || ply > PlyCount()) return current_;
  EpdRecord record = start_;
  for (int i = 0; i < ply; ++i) apply_move(record, history_[i].move);
  return record;
}

// Sides alternate by parity: with start side s, even ply counts give s and odd ones give 1 - s.
int GameRecord::SideToMove() const { return PlyCount() % 2 == 0 ? start_.side : 1 - start_.side; }

int GameRecord::FiftyCounter() const {
  int count = 0;
  for (auto entry = history_.rbegin(); entry != history_.rend(); ++entry) {
    // The scan stops at the most recent capture or pawn move; a history with neither counts every
    // ply.
    if (is_capture(entry->move) || is_pawn_like(entry->move)) break;
    ++count;
  }
  return count;
}

bool GameRecord::IsThreefoldRepetition() const {
  const int window = FiftyCounter();
  const uint64_t key = current_.position.key;
  int earlier = 0;
  // history_[i].key_before is the key of the position before ply i.
  for (int back = 2; back <= window; back += 2) {
    // Only even distances are tried, as those positions have the same side to move; the window
    // keeps the index at zero or above, and the scan ends on the second earlier match.
    if (history_[PlyCount() - back].key_before == key && ++earlier == 2) return true;
  }
  return false;
}

void GameRecord::AppendKeysBeforeMoves(std::vector<uint64_t>& keys) const {
  for (const HistoryEntry& entry : history_) keys.push_back(entry.key_before);
}

bool GameRecord::UsesChess960Notation(bool chess960Option) const {
  const CastlingRights& c = start_.castling;
  // A king on any file but 4 or rooks on any files but 7 and 0 make castling moves be written
  // king-takes-rook.
  return chess960Option || c.king_file != 4 || c.king_side_file != 7 || c.queen_side_file != 0;
}

}  // namespace velmora
