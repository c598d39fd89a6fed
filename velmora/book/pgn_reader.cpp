/*
 * Turns PGN text into games. PgnReader pulls lines from a TextLineReader, finds a line with an
 * "[Event" tag, reads the six required tags and any optional ones, joins the move text and hands
 * it to read_move_text. read_move_text strips comments, variations and numbering, then replays
 * each remaining token as a legal move from the game's start position. A line that belongs to the
 * next game is pushed back into the line reader, so each game's reading stops where the next one
 * begins. The free helpers count the games of a file and recognise the engine's own player name.
 */
#include "book/pgn_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "position/make_move.h"
#include "position/notation.h"

namespace velmora {
namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

bool is_blank_line(const std::string& line) {
  return line.find_first_not_of(" \t\r\f\v") == std::string::npos;
}

enum class Tag { kAbsent, kBroken, kFound };

// The value of a tag line `[Name "value"]`; kBroken when the line is that tag
// but its value has no closing quote.
Tag tag_value(const std::string& line, const std::string& name, std::string& value) {
  const std::string head = "[" + name + " \"";
  const std::size_t start = line.find_first_not_of(" \t");
  // The match is exact and case sensitive, after leading blanks and tabs only: for Round, `
  // [Round "3"]` matches and `[round "3"]` is kAbsent.
  if (start == std::string::npos || line.compare(start, head.size(), head) != 0) return Tag::kAbsent;
  const std::size_t open = start + head.size();
  const std::size_t close = line.find('"', open);
  if (close == std::string::npos) return Tag::kBroken;
  // For `[Round "3"]` the value is "3"; whatever follows the closing quote, the bracket included,
  // is ignored. `value` is written only when the tag is found.
  value = line.substr(open, close - open);
  return Tag::kFound;
}

int rating_of(const std::string& value) {
  int rating = 0;
  // from_chars reads the leading digits and stops at the first other character, so "2450" and
  // "2450x" both give 2450. "?", an empty value or a number too large for int fail and give 0.
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), rating);
  return error == std::errc() ? rating : 0;
}

// Comments in braces and variations in parentheses, nested, become blanks;
// a closing parenthesis without its opening one is kept. A comment or
// variation still open at the end is reported, and the text is cut there.
const char* blank_out_comments_and_variations(std::string& text) {
  int depth = 0;
  bool inComment = false;
  // Characters are blanked in place, not removed, so the text keeps its length. "e4 {ok} (d4 d5)
  // e5" keeps only "e4" and "e5"; the closing brace and parenthesis are blanked as well. The
  // comment branch comes first, so parentheses inside a comment do not change the depth.
  for (char& c : text) {
    const char original = c;
    if (inComment) {
      inComment = original != '}';
    } else if (original == '{') {
      inComment = true;
    } else if (original == '(') {
      ++depth;
    } else if (original == ')' && depth > 0) {
      --depth;
    } else if (depth == 0) {
      // Only text outside every comment and variation reaches this branch and is left as it is. A
      // stray ")" at depth zero also lands here.
      continue;
    }
    c = ' ';
  }
  // The comment is tested first, so text left open in both ways reports the comment. The returned
  // strings are literals and stay valid for the caller.
  if (inComment) return "unclosed comment";
  if (depth > 0) return "unclosed variation";
  return nullptr;
}

// "e.p." follows an en-passant capture in some files; with "." splitting the
// tokens it would read as the moves "e" and "p".
void drop_en_passant_marks(std::string& text) {
  for (std::size_t at = text.find("e.p."); at != std::string::npos; at = text.find("e.p.", at)) {
    text.replace(at, 4, "    ");
  }
}

// Castling written with zeros, with its glyphs: "0-0", "0-0-0+", "0-0!?".
bool is_zero_castling(const std::string& token) {
  std::size_t length = 0;
  if (token.rfind("0-0-0", 0) == 0) {
    length = 5;
  } else if (token.rfind("0-0", 0) == 0) {
    length = 3;
  } else {
    return false;
  }
  // "0-0-0" is tested before "0-0" because they share a prefix. Otherwise "0-0-0" would match
  // "0-0", and its "-0" would fail the glyph test.
  return token.find_first_not_of("+#!?", length) == std::string::npos;
}

bool is_move_token(const std::string& token) {
  if (token.empty()) return false;
  if (token == "ep") return false;
  // A leading letter admits SAN moves and "O-O". Move numbers, results ("1-0", "1/2-1/2", "*") and
  // numeric glyphs such as "$1" are passed over.
  return is_letter(token[0]) || is_zero_castling(token);
}

std::vector<std::string> split_tokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::string token;
  for (char c : text) {
    // Dots split like blanks, so "12.Nf3" and "12...Nf3" both give the tokens "12" and "Nf3".
    if (c == ' ' || c == '.' || c == '\t' || c == '\n' || c == '\r') {
      if (!token.empty()) tokens.push_back(std::move(token));
      token.clear();
    } else {
      token.push_back(c);
    }
  }
  if (!token.empty()) tokens.push_back(std::move(token));
  return tokens;
}

}  // namespace

std::vector<PgnMove> read_move_text(const EpdRecord& start, const std::string& text, const MessageOut& out,
                                    std::size_t maxMoves) {
  std::string plain = text;
  std::replace(plain.begin(), plain.end(), '\n', ' ');
  // The unclosed report is held back until the moves are read. An unreadable move returns first,
  // and then only that move's message is emitted.
  const char* unclosed = blank_out_comments_and_variations(plain);
  drop_en_passant_marks(plain);
  std::vector<PgnMove> moves;
  EpdRecord position = start;
  for (const std::string& token : split_tokens(plain)) {
    // Tested before each token, so reading stops as soon as maxMoves moves are in; with 0 the
    // result is empty.
    if (moves.size() >= maxMoves) return moves;
    if (!is_move_token(token)) continue;
    PgnMove read;
    // Each token is parsed against the position reached so far. The message shows that position's
    // FEN and the untouched original text.
    if (!parse_move(position, token, read.move, read.annotation)) {
      emit(out, "A Move (" + token + ") can not be imported in :\n" + write_fen(position) + "\n" + text + "\n");
      return moves;
    }
    apply_move(position, read.move);
    moves.push_back(read);
  }
  if (unclosed != nullptr) emit(out, std::string("The move text ends in an ") + unclosed + ": it is cut there\n");
  return moves;
}

bool starts_pgn_game(const std::string& line) {
  const std::size_t at = line.find("[Event");
  // Only the first "[Event" on the line counts, so "[EventDate" there makes the line no game
  // start, even when an "[Event" tag follows it.
  return at != std::string::npos && line.find("[EventDate") != at;
}

bool is_engine_player(const std::string& name) {
  std::string text;
  for (char c : name) text.push_back(lower(c));
  for (const std::string base : {"velmora", "deepvelmora"}) {
    if (text == base) return true;
    // "Velmora 3.1" and "DEEPVELMORA 2" match, as does "Velmora" alone; "Velmora2" and "Velmora
    // beta" do not. The size test makes sure the character after the blank exists before it is
    // read.
    const bool versioned = text.size() > base.size() + 1 && text.rfind(base + " ", 0) == 0 &&
                           std::isdigit(static_cast<unsigned char>(text[base.size() + 1])) != 0;
    if (versioned) return true;
  }
  return false;
}

// Uses the same game-start test as PgnReader::Next over the whole file. An unopenable file or a
// read error anywhere gives nothing rather than a partial count.
std::optional<int> count_pgn_games(const std::string& path) {
  TextLineReader lines(path);
  if (!lines.ok()) return std::nullopt;
  int games = 0;
  std::string line;
  bool overlong = false;
  while (lines.Next(line, overlong)) {
    if (starts_pgn_game(line)) ++games;
  }
  if (lines.failed()) return std::nullopt;
  return games;
}

PgnReader::PgnReader(const std::string& path) : lines_(path) { where_.file = path; }

void PgnReader::Report(const MessageOut& out, const char* what, const char* reason) const {
  emit(out, "Game " + std::to_string(where_.game) + " of '" + where_.file + "' " + what + " : " + reason + "\n");
}

PgnReader::Outcome PgnReader::Next(PgnGame& game, const MessageOut& out, std::size_t maxMoves) {
  std::string line;
  bool overlong = false;
  for (;;) {
    if (!lines_.Next(line, overlong)) return Outcome::kEnd;
    if (starts_pgn_game(line)) break;
  }
  // The number goes up before any check, so a skipped game still has its own number in the
  // messages.
  ++where_.game;
  // Resetting the game and its start means a game without a FEN tag starts from the standard
  // position and keeps no tag from the previous game.
  game = PgnGame();
  parse_epd(game.start, kStartFen, true);
  if (overlong) {
    Report(out, "skipped", "its Event tag line is too long");
    return Outcome::kNotRead;
  }
  // The tag may follow other text on the line, so the value is read from where "[Event" begins. A
  // broken value leaves the event empty, with no message.
  const std::size_t event = line.find("[Event");
  tag_value(line.substr(event), "Event", game.event);
  if (!ReadTags(game, out)) return Outcome::kNotRead;
  std::string text;
  if (!ReadMoveText(text, out)) return Outcome::kNotRead;
  game.moves = read_move_text(game.start, text, out, maxMoves);
  // A game with no move text, or whose first move cannot be read, ends up with no moves and counts
  // as kNotRead.
  return game.moves.empty() ? Outcome::kNotRead : Outcome::kRead;
}

// The six tags that must follow the Event tag, then the optional ones up to
// the move text. A line that starts the next game is put back for it.
bool PgnReader::ReadTags(PgnGame& game, const MessageOut& out) {
  struct Required {
    const char* name;
    std::string PgnGame::*value;
  };
  static const Required kRequired[] = {{"Site", &PgnGame::site},   {"Date", &PgnGame::date},
                                       {"Round", &PgnGame::round}, {"White", &PgnGame::white},
                                       {"Black", &PgnGame::black}, {"Result", &PgnGame::result}};
  std::string line;
  bool overlong = false;
  for (const Required& tag : kRequired) {
    const bool got = lines_.Next(line, overlong);
    // The six tags must be the very next six lines, in this order, with no blank line between. A
    // game start in their place is pushed back, so the next call reads that game.
    if (!got || starts_pgn_game(line)) {
      if (got) lines_.PushBack(line, overlong);
      Report(out, "skipped", (std::string("no [") + tag.name + " tag where it belongs").c_str());
      return false;
    }
    Tag found = tag_value(line, tag.name, game.*tag.value);
    // Only the Result tag is also accepted with a lower-case name.
    if (found == Tag::kAbsent && tag.value == &PgnGame::result) found = tag_value(line, "result", game.result);
    if (overlong || found != Tag::kFound) {
      const char* problem = overlong ? "line too long" : found == Tag::kBroken ? "broken" : "missing or misplaced";
      Report(out, "skipped", (std::string("[") + tag.name + " tag " + problem).c_str());
      return false;
    }
  }
  for (;;) {
    if (!lines_.Next(line, overlong)) return true;  // no move text: nothing is read
    if (starts_pgn_game(line)) {
      lines_.PushBack(line, overlong);
      return true;
    }
    if (is_blank_line(line)) continue;
    const std::size_t first = line.find_first_not_of(" \t");
    // The first non-blank line that is not a tag starts the move text and is pushed back for
    // ReadMoveText. `first` exists because blank lines were skipped above.
    if (line[first] != '[') {
      lines_.PushBack(line, overlong);
      return true;
    }
    if (overlong) {
      Report(out, "skipped", "a tag line is too long");
      return false;
    }
    std::string value;
    // Each line is tested against every known tag, and other tags are passed over. A rating that
    // is not a number reads as 0.
    if (tag_value(line, "WhiteElo", value) == Tag::kFound) game.white_elo = rating_of(value);
    if (tag_value(line, "BlackElo", value) == Tag::kFound) game.black_elo = rating_of(value);
    // EventDate, when present, replaces the Date tag's value.
    if (tag_value(line, "EventDate", value) == Tag::kFound) game.date = value;
    const Tag fen = tag_value(line, "FEN", value);
    // A FEN tag replaces the standard start. An unterminated value or a position that does not
    // parse skips the game, since its moves could not be replayed.
    if (fen == Tag::kBroken || (fen == Tag::kFound && !parse_epd(game.start, value, true))) {
      Report(out, "skipped", "its FEN tag is not a position");
      return false;
    }
  }
}

// The lines of the move text up to a blank line, joined. An over-long line or
// text is cut at its last whole word, and the rest of the game is passed over.
bool PgnReader::ReadMoveText(std::string& text, const MessageOut& out) {
  std::string line;
  bool overlong = false;
  const char* cut = nullptr;
  while (lines_.Next(line, overlong)) {
    if (starts_pgn_game(line)) {
      lines_.PushBack(line, overlong);
      break;
    }
    // After a cut, lines are passed over until a blank line or the next game, so nothing past the
    // cut joins the text.
    if (cut != nullptr) {
      if (is_blank_line(line)) break;
      continue;
    }
    if (is_blank_line(line)) break;
    if (overlong) {
      // An over-long line arrives incomplete; cutting at its last blank drops the partial token at
      // its end.
      line = cut_at_last_blank(line);
      cut = "a move text line is too long";
    }
    // Lines are joined with one blank, so the last token of one line never runs into the first
    // token of the next.
    if (!text.empty()) text += ' ';
    text += line;
    if (text.size() > kMaxMoveText) {
      // A join of 50010 characters keeps the first 50000 up to their last blank, so no move is cut
      // in half.
      text = cut_at_last_blank(text.substr(0, kMaxMoveText));
      cut = "its move text is too long";
    }
  }
  if (cut != nullptr) Report(out, "cut", cut);
  // No move text gives false without a message.
  return !text.empty();
}

}  // namespace velmora
