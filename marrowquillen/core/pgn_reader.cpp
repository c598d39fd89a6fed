/*
 * Reads PGN text as blank-separated tokens, one game per call of next(), holding at most one token
 * of look-ahead in pending_ so that a token read too far is seen again on the next call. next()
 * skips to the first tag and fills the PgnGame from the tags it knows. When the first token after
 * the tags starts with "1." and no FEN or Annotator tag was seen, read_moves() parses each move as
 * SAN against a board played forward from the start position.
 */
#include "core/pgn_reader.h"

#include <cctype>
#include <cstdlib>

#include "core/board.h"
#include "core/make_move.h"
#include "core/notation.h"

namespace mq {

namespace {

bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
bool ends_with(const std::string& s, char c) { return !s.empty() && s.back() == c; }

// Case-insensitive and over the whole string: "[white" matches "[White", but "[WhiteElo" does not,
// since both strings must end together.
bool same_text(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return i == a.size() && !b[i];
}

// Drops every quote and ']' and keeps at most limit characters, e.g. "\"B42\"]" with limit 5 gives
// B42.
std::string without_quotes(const std::string& value, std::size_t limit) {
  std::string out;
  for (char c : value)
    if (c != '"' && c != ']' && out.size() < limit) out += c;
  return out;
}

// "\"2450\"]" gives 2450; a value with no leading digits gives 0.
int decimal(const std::string& value) {
  const std::string digits = without_quotes(value, 12);
  return static_cast<int>(std::strtol(digits.c_str(), nullptr, 10));
}

bool is_result(const std::string& t) { return t == "1-0" || t == "0-1" || t == "1/2-1/2" || t == "*"; }

}  // namespace

bool PgnReader::token(std::string& t) {
  // A token pushed back is served before the stream is read again.
  if (has_pending_) {
    t = std::move(pending_);
    has_pending_ = false;
    return true;
  }
  return static_cast<bool>(in_ >> t);
}

// A tag's value runs up to the token that ends with "]", so names with
// blanks in them stay in their tag.
std::string PgnReader::tag_value(std::string first) {
  std::string value = std::move(first);
  std::string t;
  while (!ends_with(value, ']') && value.size() < 256 && token(t)) value += " " + t;
  return value;
}

bool PgnReader::next(PgnGame& game) {
  game = PgnGame{};
  std::string t;
  // Text before the first tag, such as the moves of a game abandoned earlier, is skipped.
  do {
    if (!token(t)) return false;
  } while (!starts_with(t, "["));

  while (starts_with(t, "[")) {
    if (same_text(t, "[Result")) {
      std::string v;
      if (!token(v)) return true;
      // Only the whole token, e.g. "\"1-0\"]", is recognised; any other spelling leaves -1.
      game.result = v == "\"1-0\"]" ? 2 : v == "\"0-1\"]" ? 0 : v == "\"1/2-1/2\"]" ? 1 : -1;
      // The value did not close on this token, so the rest of the tag is read and dropped.
      if (!ends_with(v, ']')) tag_value(v);
    } else if (same_text(t, "[White") || same_text(t, "[Black")) {
      std::string v;
      if (!token(v)) return true;
      (t[1] == 'W' || t[1] == 'w' ? game.white : game.black) = without_quotes(tag_value(v), kMaxName);
    } else if (same_text(t, "[WhiteElo") || same_text(t, "[BlackElo")) {
      std::string v;
      if (!token(v)) return true;
      const bool white = t[1] == 'W' || t[1] == 'w';
      (white ? game.white_elo : game.black_elo) = decimal(tag_value(v));
      (white ? game.has_white_elo : game.has_black_elo) = true;
    } else if (same_text(t, "[ECO")) {
      std::string v;
      if (!token(v)) return true;
      game.eco = without_quotes(tag_value(v), kMaxEco);
    } else {
      // These games are still returned, but with no moves read.
      if (same_text(t, "[FEN") || same_text(t, "[Annotator")) game.has_fen = true;
      if (!ends_with(t, ']')) tag_value(t);
    }
    // The stream ended after the tags: the game is returned without moves.
    if (!token(t)) return true;
  }
  if (starts_with(t, "1.") && !game.has_fen) {
    read_moves(game, std::move(t));
  } else {
    // Pushed back, so the next call begins with this token.
    pending_ = std::move(t);
    has_pending_ = true;
  }
  return true;
}

void PgnReader::read_moves(PgnGame& game, std::string t) {
  Board board = start_position();
  do {
    if (is_result(t)) return;
    if (starts_with(t, "[")) {  // the next game began without a result
      pending_ = std::move(t);
      has_pending_ = true;
      return;
    }
    if (starts_with(t, "{")) {
      // Reads tokens until one holds '}'; the continue then jumps to the loop condition, which
      // reads the token after the comment.
      while (t.find('}') == std::string::npos && token(t)) {
      }
      continue;
    }
    if (starts_with(t, "(")) {
      int depth = 0;
      // Depth is summed over tokens: "(5." "Nf3" "(Nc3)" ")" leave depths 1, 1, 1, 0, and the loop
      // stops at 0.
      for (bool more = true; more; more = depth > 0 && token(t))
        for (char c : t) depth += c == '(' ? 1 : c == ')' ? -1 : 0;
      continue;
    }
    const std::size_t dot = t.find('.');
    // Move numbers such as "12." and annotation glyphs such as "$1" are passed over.
    if ((dot != std::string::npos && dot + 1 == t.size()) || starts_with(t, "$")) continue;
    const BitMove m = parse_san(board, t);
    if (m == kNoMove) return;
    // Beyond kMaxStoredMoves moves, plies still counts each one and the board keeps being played.
    if (game.moves.size() < kMaxStoredMoves) game.moves.push_back(m);
    ++game.plies;
    board = make_copy(board, m);
  } while (token(t));
}

}  // namespace mq
