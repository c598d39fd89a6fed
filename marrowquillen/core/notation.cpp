/*
 * Converts moves between text and the packed BitMove form, in coordinate and in algebraic
 * notation, taking the moving piece, the captured piece and the move kind from the board because
 * the text leaves them out. Parsing reads squares with read_square and builds castling with
 * castling_move, so castling always comes back as a king move to the g- or c-file square of the
 * home rank. coordinate_text turns that back into the king-takes-rook form under Chess960. Both
 * coordinate functions read the shared g_chess960 flag. parse_san passes every result through
 * is_legal before returning it.
 */
#include "core/notation.h"

#include <cctype>

#include "core/make_move.h"
#include "core/move_gen.h"

namespace mq {
namespace {

// Indexed by promotion piece type: offsets 2 to 5 hold n, b, r, q, the same offsets those pieces
// have in the " PNBRQK" strings below, so the offset of a found letter is the piece type.
constexpr char kPromotionLetters[] = "  nbrq";

// Reads a file letter in either case, then a rank digit, starting at `at`. It returns false and
// leaves sq unchanged when the text is too short or a character is out of range, e.g. "i1" or
// "a9".
bool read_square(std::string_view text, std::size_t at, int& sq) {
  if (text.size() < at + 2) return false;
  const int file = std::tolower(static_cast<unsigned char>(text[at])) - 'a';
  const int rank = text[at + 1] - '1';
  if (file < 0 || file > 7 || rank < 0 || rank > 7) return false;
  sq = make_square(file, rank);
  return true;
}

// Two slots per side: the first for a king landing on file 6, the second for any other landing.
int castle_index_of(BitMove m, int side) { return side * 2 + (file_of(move_to(m)) == 6 ? 0 : 1); }

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The target is always file 6 (king side) or file 2 of the side-to-move's home rank, whatever
// `from` is, so standard and Chess960 castling share one encoding.
BitMove castling_move(const Board& b, int from, bool king_side) {
  const int home = b.side == kWhite ? 0 : 7;
  return make_move(from, make_square(king_side ? 6 : 2, home), kKing, 0, kCastling);
}

}  // namespace

// Two characters: file letter, then rank digit.
std::string square_name(int sq) {
  return {static_cast<char>('a' + file_of(sq)), static_cast<char>('1' + rank_of(sq))};
}

// kNoMove prints as "0000". Under Chess960 the printed destination is the castling rook's square
// when the board records one for that slot, so a stored e1g1 can print as the king taking its
// rook. A promotion appends its lowercase letter.
std::string coordinate_text(const Board& b, BitMove m) {
  if (m == kNoMove) return "0000";
  int to = move_to(m);
  if (move_kind(m) == kCastling && g_chess960) {
    const int index = castle_index_of(m, piece_colour(b.squares[move_from(m)]));
    if (b.castle_rook[index] != kNoSquare) to = b.castle_rook[index];
  }
  std::string text = square_name(move_from(m)) + square_name(to);
  if (move_kind(m) == kPromotion) text += kPromotionLetters[move_promotion(m)];
  return text;
}

BitMove parse_coordinate(const Board& b, std::string_view text) {
  const int us = b.side;
  const int king = b.king_square(us);
  // The castling words match in any case, and three characters means the short form. Outside
  // Chess960 the king is taken to start on the e-file square of the home rank.
  if (equal_ignoring_case(text, "O-O") || equal_ignoring_case(text, "O-O-O")) {
    const int from = g_chess960 ? king : make_square(4, us == kWhite ? 0 : 7);
    return castling_move(b, from, text.size() == 3);
  }
  int from, to;
  // Both squares must read. Anything after the fourth character must be exactly one promotion
  // letter, so "e7e8qq" and "e7e8k" give kNoMove.
  if (!read_square(text, 0, from) || !read_square(text, 2, to)) return kNoMove;
  int promotion = 0;
  if (text.size() > 4) {
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[4])));
    // Only the four letters n, b, r, q are searched, and the offset from the array start is the
    // piece type.
    const char* found = letter ? std::char_traits<char>::find(kPromotionLetters + 2, 4, letter) : nullptr;
    if (!found || text.size() > 5) return kNoMove;
    promotion = static_cast<int>(found - kPromotionLetters);
  }
  const int moving = piece_type(b.squares[from]);
  // An empty from-square gives kNoMove.
  if (!moving) return kNoMove;
  // Castling is considered only for the side-to-move's own king on its own square.
  if (moving == kKing && from == king) {
    if (g_chess960) {
      if (b.squares[to] == piece_code(us, kRook)) {
        // The king takes its own rook: castling to the side of that rook.
        const int home = us == kWhite ? 0 : 7;
        // Own rooks on the home rank. With one rook, the side comes from the castling bit at us ×
        // 2, the slot castle_index_of uses for a file-6 landing. With two, the target is compared
        // with the rook highest_square finds.
        const Bitboard rooks = b.pieces[us][kRook] & (Bitboard{0xFF} << (home * 8));
        bool king_side;
        if (count_bits(rooks) == 1)
          king_side = (b.castling & (1 << (us * 2))) != 0;
        else
          king_side = !(to == make_square(file_of(highest_square(rooks)), home));  // highest = nearer the a-file
        return castling_move(b, from, king_side);
      }
    } else if (from == make_square(4, us == kWhite ? 0 : 7) && rank_of(to) == rank_of(from) &&
               (file_of(to) == 6 || file_of(to) == 2)) {
      // Standard castling is recognised only as a king step from the e-file home square to file 6
      // or 2 on the same rank, e.g. e1g1 or e8c8.
      return castling_move(b, from, file_of(to) == 6);
    }
  }
  const int captured = piece_type(b.squares[to]);
  // A pawn changing file onto an empty square is taken as en passant, with a pawn recorded as
  // captured.
  if (moving == kPawn && file_of(from) != file_of(to) && !captured)
    return make_move(from, to, kPawn, kPawn, kEnPassant);
  if (promotion) return make_move(from, to, moving, captured, kPromotion, promotion);
  return make_move(from, to, moving, captured);
}

// Builds the text from the move's fields and the board before the move. Castling is named from the
// king's target file, and a pawn capture starts with its from file. A piece starts with its letter
// and adds only its from file, never its rank, when needed.
std::string san_text(const Board& b, BitMove m) {
  if (m == kNoMove) return "";
  std::string text;
  const int from = move_from(m), to = move_to(m), moving = move_moving(m);
  if (move_kind(m) == kCastling) {
    text = file_of(to) == 6 ? "O-O" : "O-O-O";
  } else {
    if (moving == kPawn) {
      if (move_captured(m)) text += static_cast<char>('a' + file_of(from));
    } else {
      text += " PNBRQK"[moving];
      if (moving != kKing) {
        // Another piece of the kind that attacks the target adds the from file.
        Bitboard same = b.pieces[b.side][moving] & ~bit(from);
        // Attacks are taken from the target square, so any same-kind piece standing on a reached
        // square attacks the target. The queen uses both slider sets.
        Bitboard reach = moving == kKnight   ? kAttacks.knight[to]
                         : moving == kBishop ? b.diagonal_attacks(to)
                         : moving == kRook   ? b.straight_attacks(to)
                                             : (b.diagonal_attacks(to) | b.straight_attacks(to));
        if (same & reach) text += static_cast<char>('a' + file_of(from));
      }
    }
    if (move_captured(m)) text += 'x';
    text += square_name(to);
    if (move_kind(m) == kPromotion) {
      text += '=';
      text += " PNBRQK"[move_promotion(m)];
    }
  }
  // The move is made on a copy; a nonzero check_kind there adds '+'. No '#' is ever written.
  if (make_copy(b, m).check_kind) text += '+';
  return text;
}

// Strips the text, then resolves it by its first character: castling words, a file letter for
// pawns, or a piece letter. The board supplies the from square and the captured piece, and the
// final is_legal check turns any move the position does not allow into kNoMove.
BitMove parse_san(const Board& b, std::string_view raw) {
  // Drop a glued move number, the annotation marks and a final '+'.
  std::string text;
  // Everything up to and including the first '.' is dropped, so "12.Nf3" leaves "Nf3".
  const std::size_t dot = raw.find('.');
  if (dot != std::string_view::npos) raw.remove_prefix(dot + 1);
  for (char ch : raw)
    if (ch != '?' && ch != '!' && ch != '#') text += ch;
  if (!text.empty() && text.back() == '+') text.pop_back();
  if (text.empty()) return kNoMove;

  const int us = b.side, them = us ^ 1;
  const int home = us == kWhite ? 0 : 7;
  BitMove m = kNoMove;
  if (text == "O-O" || text == "O-O-O") {
    m = castling_move(b, make_square(4, home), text == "O-O");
    // The fixed squares name the king's own castling when it stands elsewhere.
    if (!is_legal(b, m)) m = castling_move(b, b.king_square(us), text == "O-O");
  } else if (text[0] >= 'a' && text[0] <= 'h') {
    const int forward = us == kWhite ? 8 : -8;
    int to, from;
    std::size_t after;
    // For "exd5" the from square is the given file on the rank one step behind the target. For a
    // push it is one step back, or two when that square is empty: for White's "e4", e3 is tried
    // and then e2.
    if (text.size() >= 2 && text[1] == 'x') {
      if (!read_square(text, 2, to)) return kNoMove;
      const int behind = to - forward;
      if (behind < 0 || behind > 63) return kNoMove;
      from = make_square(text[0] - 'a', rank_of(behind));
      after = 4;
    } else {
      if (!read_square(text, 0, to)) return kNoMove;
      from = to - forward;
      if (from < 0 || from > 63) return kNoMove;
      if (b.squares[from] == 0 && from - forward >= 0 && from - forward < 64) from -= forward;
      after = 2;
    }
    // Whatever square was derived must hold the mover's own pawn.
    if (b.squares[from] != piece_code(us, kPawn)) return kNoMove;
    int promotion = 0;
    // A promotion is read only as '=' plus a capital letter after the target, e.g. "e8=Q".
    if (text.size() > after + 1 && text[after] == '=') {
      const char* letters = " PNBRQK";
      const char* found = std::char_traits<char>::find(letters + 2, 4, text[after + 1]);
      if (!found) return kNoMove;
      promotion = static_cast<int>(found - letters);
    }
    const int captured = piece_type(b.squares[to]);
    // A pawn capture onto an empty square is built as en passant.
    if (text[1] == 'x' && !captured)
      m = make_move(from, to, kPawn, kPawn, kEnPassant);
    else if (promotion)
      m = make_move(from, to, kPawn, captured, kPromotion, promotion);
    else
      m = make_move(from, to, kPawn, captured);
  } else {
    const char* letters = " PNBRQK";
    // Five letters, N through K, so king moves are parsed here too.
    const char* found = std::char_traits<char>::find(letters + 2, 5, text[0]);
    if (!found) return kNoMove;
    const int type = static_cast<int>(found - letters);
    // Target: after the letter and an optional 'x', or after a disambiguating
    // character and an optional 'x'.
    std::size_t at = 1;
    if (at < text.size() && text[at] == 'x') ++at;
    int to;
    // The target is first read right after the letter and any 'x', and only if a digit follows.
    // "Nf3" reads f3 and "Nxf3" reads f3 at offset 2. "Nbd2" has 'd' after 'b', so it falls back
    // to offset 2 and reads d2.
    if (!(text.size() > at + 1 && std::isdigit(static_cast<unsigned char>(text[at + 1])) && read_square(text, at, to))) {
      at = 2;
      if (at < text.size() && text[at] == 'x') ++at;
      if (!read_square(text, at, to)) return kNoMove;
    }
    const Bitboard reach = type == kKnight   ? kAttacks.knight[to]
                           : type == kBishop ? b.diagonal_attacks(to)
                           : type == kRook   ? b.straight_attacks(to)
                           : type == kQueen  ? (b.diagonal_attacks(to) | b.straight_attacks(to))
                                             : kAttacks.king[to];
    Bitboard candidates = b.pieces[us][type] & reach;
    // No candidate, or a bit of b.pieces[us][0] on the target, gives kNoMove.
    if (!candidates || (b.pieces[us][0] & bit(to))) return kNoMove;
    const int captured = piece_type(b.squares[to]);
    std::string bare;
    for (char ch : text)
      if (ch != 'x') bare += ch;
    // A single candidate is taken as it stands. With several, a file or rank character at bare[1]
    // (the text without 'x', longer than three) picks the first matching candidate, e.g. "R1e2"
    // takes the rook on rank 1. Otherwise the first candidate whose move is legal wins.
    if (count_bits(candidates) == 1) {
      m = make_move(lowest_square(candidates), to, type, captured);
    } else if (bare.size() > 3 && ((bare[1] >= 'a' && bare[1] <= 'h') || (bare[1] >= '1' && bare[1] <= '8'))) {
      for (Bitboard c = candidates; c && m == kNoMove;) {
        const int from = pop_lowest(c);
        // A character at or above 'a' is read as a file, anything else as a rank.
        const bool fits = bare[1] >= 'a' ? file_of(from) == bare[1] - 'a' : rank_of(from) == bare[1] - '1';
        if (fits) m = make_move(from, to, type, captured);
      }
    } else {
      for (Bitboard c = candidates; c && m == kNoMove;) {
        const BitMove tried = make_move(pop_lowest(c), to, type, captured);
        if (is_legal(b, tried)) m = tried;
      }
    }
  }
  (void)them;
  // The move picked must be one the position allows.
  return is_legal(b, m) ? m : kNoMove;
}

}  // namespace mq
