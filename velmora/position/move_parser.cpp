/*
 * Reads a move typed as SAN or as coordinates by matching it against the legal moves of an EPD
 * record. parse_move first normalizes the text: it keeps one word, reads zeros as O's, and reads
 * and then removes the annotation marks. It then generates every legal move and tries the castling
 * texts first. Other moves are matched as four-character coordinates and, failing that, as SAN.
 * Each matcher succeeds only when a single legal move fits, and the caller's move is written only
 * on success.
 */
#include <algorithm>
#include <cctype>

#include "position/movegen.h"
#include "position/notation.h"

namespace velmora {
namespace {

// The casts keep chars with the high bit set inside the range the <cctype> functions accept.
bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool is_alnum(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
char to_upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool same_text_ignoring_case(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return to_upper(x) == to_upper(y); });
}

// A file letter in either case followed by a rank digit; kNoSquare otherwise.
int square_from_text(char file, char rank) {
  const char upper = to_upper(file);
  if (upper < 'A' || upper > 'H' || rank < '1' || rank > '8') return kNoSquare;
  // make_square takes file then rank, so 'c','3' gives file 2, rank 2.
  return make_square(upper - 'A', rank - '1');
}

void erase_all(std::string& text, const std::string& part) {
  // Removes every occurrence: "exd6ep" becomes "exd6".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

int read_annotation(const std::string& text) {
  struct Mark {
    const char* text;
    int code;
  };
  // Longer marks first, so that "??" is not read as "?".
  static constexpr Mark kMarks[] = {{"??", kBlunder}, {"?!", kDubious}, {"!?", kInteresting},
                                    {"!!", kBrilliant}, {"!", kGoodMove}, {"?", kMistake}};
  // The first mark found anywhere in the word wins. With the longer marks first, "e4?!" gives
  // kDubious rather than kMistake.
  for (const Mark& mark : kMarks)
    if (text.find(mark.text) != std::string::npos) return mark.code;
  return kNoAnnotation;
}

// The text with zeros read as O's, leading blanks and everything after the
// first word removed, and annotation, check and "ep" marks taken out.
bool normalize(const std::string& raw, std::string& text, int& annotation) {
  text = raw;
  // Zeros become O's before anything else, so "0-0" is compared as "O-O". Coordinates and SAN
  // never hold a zero.
  std::replace(text.begin(), text.end(), '0', 'O');
  const size_t first = text.find_first_not_of(" \t\r\n");
  // Blank text, or a word not starting with a letter such as "1.e4", fails.
  if (first == std::string::npos || !is_letter(text[first])) return false;
  text.erase(0, first);
  const size_t blank = text.find_first_of(" \t\r\n");
  // Only the first word is kept, so "exd6 e.p." keeps "exd6".
  if (blank != std::string::npos) text.erase(blank);
  // Annotations are read before their marks are erased below.
  annotation = read_annotation(text);
  std::erase_if(text, [](char c) { return c == '?' || c == '!' || c == '+'; });
  erase_all(text, "ep");
  return true;
}

// Only castlings present in the legal list are tried. The whole text must equal a castling text,
// case ignored, such as "e1h1" or "o-o". The king-step form is skipped in Chess960, because its
// fixed e-file origin need not be the king's square there.
bool match_castling(const EpdRecord& context, const std::string& text, const MoveList& legal, Move& move) {
  for (int type : {kCastleKingSide, kCastleQueenSide}) {
    const Move castling = castling_move(type);
    if (std::find(legal.begin(), legal.end(), castling) == legal.end()) continue;
    const auto matches = [&](int style) {
      return same_text_ignoring_case(text, castling_to_text(type, context.castling, context.side, style));
    };
    if (matches(kCastleAsKingTakesRook) || matches(kCastleAsOO) ||
        (!context.castling.is_chess960() && matches(kCastleAsKingStep))) {
      move = castling;
      return true;
    }
  }
  return false;
}

// Keeps the moves that pass the filter; true when exactly one does.
template <typename Filter>
bool single_match(const MoveList& legal, Filter keep, Move& move) {
  // move keeps the last passing candidate even when this returns false, so parse_move passes a
  // scratch variable and copies it only on success.
  int found = 0;
  for (Move candidate : legal) {
    if (!keep(candidate)) continue;
    move = candidate;
    ++found;
  }
  return found == 1;
}

bool match_coordinates(const std::string& text, const MoveList& legal, Move& move) {
  // A promotion such as "e7e8q" has five characters and is read by match_san instead.
  if (text.size() != 4) return false;
  const int from = square_from_text(text[0], text[1]);
  const int to = square_from_text(text[2], text[3]);
  if (from == kNoSquare || to == kNoSquare) return false;
  return single_match(legal, [&](Move m) { return move_from(m) == from && move_to(m) == to; }, move);
}

// Any letter other than B, K, N, Q or R names the pawns, so a lower-case file in "exd5" or "bxc3"
// starts from the pawn set.
Bitboard pieces_named_by(char letter, const EpdRecord& context) {
  const Position& pos = context.position;
  switch (letter) {
    case 'B': return pos.bitboard(context.side, kBishop);
    case 'K': return pos.bitboard(context.side, kKing);
    case 'N': return pos.bitboard(context.side, kKnight);
    case 'Q': return pos.bitboard(context.side, kQueen);
    case 'R': return pos.bitboard(context.side, kRook);
    default: return pos.bitboard(context.side, kPawn);
  }
}

bool match_san(const EpdRecord& context, std::string text, const MoveList& legal, Move& move) {
  Bitboard candidates = pieces_named_by(text[0], context);
  // Only an upper-case piece letter is dropped. In "bxc3" the 'b' stays as a file, while in "Bxc3"
  // it names the bishops.
  if (std::string("BKNQRP").find(text[0]) != std::string::npos) text.erase(0, 1);
  std::transform(text.begin(), text.end(), text.begin(), to_upper);
  // Capture marks, '=' and '.' go after upper-casing: "exd5" becomes "ED5".
  std::erase_if(text, [](char c) { return !is_alnum(c) || c == 'X'; });
  int promotion = kEmptyMoveType;
  if (!text.empty()) {
    // A final N, B, R or Q is a promotion, mapped in enum order: 'Q' at index 3 gives
    // kPromoteKnight + 3, which is kPromoteQueen.
    const size_t letter = std::string("NBRQ").find(text.back());
    if (letter != std::string::npos) {
      promotion = kPromoteKnight + static_cast<int>(letter);
      text.pop_back();
    }
  }
  if (text.size() < 2) return false;
  // The last two characters are the destination: "ED5" gives d5 and leaves "E".
  const int to = square_from_text(text[text.size() - 2], text.back());
  if (to == kNoSquare) return false;
  text.resize(text.size() - 2);
  // One leftover character limits the origins to a file or a rank: 'E' keeps the e-file bits and
  // '1' keeps the first rank.
  if (text.size() == 1) {
    const char c = text[0];
    if (c >= 'A' && c <= 'H')
      candidates &= 0x0101010101010101ULL << (c - 'A');
    else if (c >= '1' && c <= '8')
      candidates &= 0xFFULL << (8 * (c - '1'));
    else
      return false;
  } else if (text.size() == 2) {
    // Two leftover characters are a full origin square, as in "Qh4e1", or "E7" from "e7e8q".
    const int from = square_from_text(text[0], text[1]);
    if (from == kNoSquare) return false;
    candidates &= square_bit(from);
  } else if (!text.empty()) {
    return false;
  }
  return single_match(
      legal,
      [&](Move m) {
        // Without a promotion letter any type passes. A pawn reaching the last rank then matches
        // every generated promotion and fails unless only one was generated.
        return move_to(m) == to && (candidates & square_bit(move_from(m))) &&
               (promotion == kEmptyMoveType || move_type(m) == promotion);
      },
      move);
}

}  // namespace

// move stays kEmptyMove on any failure, while annotation keeps what normalize read even when no
// move matches.
bool parse_move(const EpdRecord& context, const std::string& raw, Move& move, int& annotation) {
  move = kEmptyMove;
  annotation = kNoAnnotation;
  std::string text;
  if (!normalize(raw, text, annotation) || text.empty()) return false;
  MoveList legal;
  generate(context.position, context.side, check_info(context.position, context.side), context.castling,
           context.en_passant, true, legal);
  if (match_castling(context, text, legal, move)) return true;
  // Castlings carry no squares and would match any "from a1" text.
  MoveList others;
  for (Move m : legal)
    if (!is_castling(m)) others.add(m);
  Move found = kEmptyMove;
  if (match_coordinates(text, others, found) || match_san(context, text, others, found)) {
    move = found;
    return true;
  }
  return false;
}

}  // namespace velmora
