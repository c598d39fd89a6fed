/*
 * Turns FEN text into a Board and back, and derives the keys and the attack test from the whole
 * board. set_from_fen fills a scratch Board field by field: placement first, through place, then
 * side, castling and en passant, which read the pieces and side already set, then the clock. Only
 * when every field passes does finish derive the keys and check kind, and only then is the board
 * copied out. g_chess960 is read both when castling rights are read and when they are written.
 */
#include "core/board.h"

#include <cctype>
#include <vector>

namespace mq {

bool g_chess960 = false;

// Tests stop at the first hit, so a square hit by both a pawn and a queen reports kPawnCheck. The
// other colour's pawn table is used because a pawn of `by` hitting sq stands where an
// opposite-coloured pawn on sq would hit: a white pawn hits e5 from d4 or f4, the squares a black
// pawn on e5 attacks.
int attacked_by(const Board& b, int sq, int by) {
  if (kAttacks.pawn[by ^ 1][sq] & b.pieces[by][kPawn]) return kPawnCheck;
  if (kAttacks.knight[sq] & b.pieces[by][kKnight]) return kKnightCheck;
  if (kAttacks.king[sq] & b.pieces[by][kKing]) return kKingCheck;
  // The rotated lookups only where a slider stands on one of the lines.
  const Bitboard diagonal = b.pieces[by][kBishop] | b.pieces[by][kQueen];
  // The empty-board mask skips both rotated lookups unless a bishop or queen of `by` stands
  // somewhere on a diagonal through sq.
  if ((kAttacks.diagonal_lines[sq] & diagonal) && (b.diagonal_attacks(sq) & diagonal)) return kDiagonalCheck;
  const Bitboard straight = b.pieces[by][kRook] | b.pieces[by][kQueen];
  if ((kAttacks.straight_lines[sq] & straight) && (b.straight_attacks(sq) & straight)) return kStraightCheck;
  return kNotInCheck;
}

// Only castling bits 0 to 3 are hashed, leaving the castled flags out; the clock term goes in
// last, and repetition_key takes it out again.
Key compute_key(const Board& b) {
  Key k = 0;
  for (int sq = 0; sq < 64; ++sq)
    if (int code = b.squares[sq]) k ^= g_keys.piece[sq][piece_colour(code) * 7 + piece_type(code)];
  for (int r = 0; r < 4; ++r)
    if (b.castling & (1 << r)) k ^= g_keys.castling[r];
  if (b.en_passant != kNoSquare) k ^= g_keys.en_passant[b.en_passant];
  if (b.side == kWhite) k ^= g_keys.side;
  return k ^ clock_key(b.clock);
}

// Only pawns and the side enter, so positions that differ in other pieces, castling or clock share
// this key.
Key compute_pawn_key(const Board& b) {
  Key k = 0;
  for (int c = kWhite; c <= kBlack; ++c)
    for (Bitboard p = b.pieces[c][kPawn]; p;) k ^= g_keys.piece[pop_lowest(p)][c * 7 + kPawn];
  if (b.side == kWhite) k ^= g_keys.side;
  return k;
}

// Indexes the piece table by each kind's count instead of a square, so only how many pieces each
// side has matters: eight white pawns XOR in piece[8][kPawn]. Kings stay out since the loop stops
// at kQueen.
Key compute_material_key(const Board& b) {
  Key k = 0;
  for (int c = kWhite; c <= kBlack; ++c)
    for (int type = kPawn; type <= kQueen; ++type) k ^= g_keys.piece[count_bits(b.pieces[c][type])][c * 7 + type];
  return k;
}

namespace {

// Board{} zeroes every field, but 0 is a real square, so the en-passant square and the four
// castling-rook squares are set to kNoSquare.
void clear(Board& b) { b = Board{}; b.en_passant = kNoSquare; for (auto& r : b.castle_rook) r = kNoSquare; }

void place(Board& b, int colour, int type, int sq) {
  b.toggle(colour, type, sq);
  b.squares[sq] = static_cast<std::uint8_t>(piece_code(colour, type));
  b.material[colour] += kMaterialValue[type];
}

// Must run after every field is read, since the main key covers castling, en passant, side and
// clock.
void finish(Board& b) {
  b.key = compute_key(b);
  b.pawn_key = compute_pawn_key(b);
  b.material_key = compute_material_key(b);
  b.check_kind = static_cast<std::uint8_t>(king_attacked(b, b.side));
}

std::vector<std::string_view> split_fields(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    std::size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i > start) fields.push_back(text.substr(start, i - start));
  }
  return fields;
}

// The digit limit keeps the value from overflowing: three digits allow at most 999. Signs and
// empty text are refused.
bool read_number(std::string_view text, int max_digits, int& value) {
  if (text.empty() || static_cast<int>(text.size()) > max_digits) return false;
  value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
    value = value * 10 + (ch - '0');
  }
  return true;
}

// Starts at rank 8 (index 7), with `file` counting squares filled on the rank. For "4k3" the digit
// moves file to 4, the king lands there, and the 3 brings file to 8, which the next '/' accepts.
std::string read_placement(Board& b, std::string_view text) {
  int rank = 7, file = 0;
  for (char ch : text) {
    if (ch == '/') {
      if (file != 8) return "a rank does not hold eight squares";
      if (--rank < 0) return "more than eight ranks";
      file = 0;
    } else if (ch >= '1' && ch <= '8') {
      file += ch - '0';
      if (file > 8) return "a rank does not hold eight squares";
    } else {
      static constexpr std::string_view kLetters = "PNBRQKpnbrqk";
      const std::size_t i = kLetters.find(ch);
      if (i == std::string_view::npos) return std::string("unknown piece letter '") + ch + "'";
      if (file >= 8) return "a rank does not hold eight squares";
      // Letters map to types 1 to 6 in kLetters order; the lower-case half gives Black.
      place(b, i < 6 ? kWhite : kBlack, static_cast<int>(i % 6) + 1, make_square(file, rank));
      ++file;
    }
  }
  if (rank != 0 || file != 8) return "the board does not hold eight ranks of eight squares";
  if (count_bits(b.pieces[kWhite][kKing]) != 1 || count_bits(b.pieces[kBlack][kKing]) != 1)
    return "each side needs exactly one king";
  return {};
}

// Outermost rook of `colour` on its home rank on the given side of the king.
int outermost_rook(const Board& b, int colour, bool king_side) {
  const int king = b.king_square(colour);
  const int home = colour == kWhite ? 0 : 7;
  if (rank_of(king) != home) return kNoSquare;
  // Columns count from the h-file: the king side lies at lower columns.
  for (int c = king_side ? 0 : 7; king_side ? c < column_of(king) : c > column_of(king); c += king_side ? 1 : -1) {
    const int sq = home * 8 + c;
    if (b.squares[sq] == piece_code(colour, kRook)) return sq;
  }
  return kNoSquare;
}

// Each letter stands alone, so a repeat sets the same bit again. Rights whose king or rook is out
// of place are skipped silently; only an unknown character fails the FEN.
std::string read_castling(Board& b, std::string_view text) {
  if (text == "-") return {};
  for (char ch : text) {
    int colour, right_side;  // right_side: 0 king side, 1 queen side
    int rook = kNoSquare;
    const int upper = std::toupper(static_cast<unsigned char>(ch));
    colour = std::isupper(static_cast<unsigned char>(ch)) ? kWhite : kBlack;
    const int home = colour == kWhite ? 0 : 7;
    const int king = b.king_square(colour);
    if (upper == 'K' || upper == 'Q') {
      right_side = upper == 'K' ? 0 : 1;
      rook = g_chess960 ? outermost_rook(b, colour, right_side == 0) : make_square(right_side == 0 ? 7 : 0, home);
    } else if (upper >= 'A' && upper <= 'H') {
      const int file = upper - 'A';
      // The rook's file relative to the king picks the side: with the king on e1, 'A' is queen
      // side and 'H' king side. A letter on the king's own file claims king side and is dropped
      // below.
      right_side = file_of(king) > file ? 1 : 0;
      rook = make_square(file, home);
    } else {
      return std::string("unknown castling letter '") + ch + "'";
    }
    // A right whose king or rook is not on its square is dropped.
    if (rook == kNoSquare || rank_of(king) != home) continue;
    if (!g_chess960 && file_of(king) != 4) continue;
    if (!g_chess960 && file_of(rook) != (right_side == 0 ? 7 : 0)) continue;
    if (b.squares[rook] != piece_code(colour, kRook)) continue;
    if ((right_side == 0) != (file_of(rook) > file_of(king))) continue;
    // Index 0 to 3 matches the CastlingBits values 1, 2, 4 and 8 and also indexes castle_rook.
    const int index = colour * 2 + right_side;
    b.castling |= static_cast<std::uint8_t>(1 << index);
    b.castle_rook[index] = static_cast<std::uint8_t>(rook);
  }
  return {};
}

// Needs the side already set. With White to move, "e6" is kept only if e6 is empty and a black
// pawn stands on e5, while "e3" is well-formed and just ignored.
std::string read_en_passant(Board& b, std::string_view text) {
  if (text == "-") return {};
  if (text.size() != 2 || text[0] < 'a' || text[0] > 'h' || (text[1] != '3' && text[1] != '6'))
    return "the en-passant square must be '-' or a square on the third or sixth rank";
  const int sq = make_square(text[0] - 'a', text[1] - '1');
  // Kept only when a pawn can have just passed it: on the right rank for the
  // side to move, with the enemy pawn in front of it and the square empty.
  const int them = b.side ^ 1;
  const int pawn_sq = b.side == kWhite ? sq - 8 : sq + 8;
  if (rank_of(sq) != (b.side == kWhite ? 5 : 2)) return {};
  if (b.squares[sq] != 0 || b.squares[pawn_sq] != piece_code(them, kPawn)) return {};
  b.en_passant = static_cast<std::uint8_t>(sq);
  return {};
}

}  // namespace

FenResult set_from_fen(Board& board, std::string_view fen) {
  FenResult result;
  const auto fields = split_fields(fen);
  if (fields.size() < 2) {
    result.error = "a FEN needs at least the placement and the side to move";
    return result;
  }
  Board b;
  clear(b);
  if ((result.error = read_placement(b, fields[0])).size()) return result;
  if (fields[1] != "w" && fields[1] != "b") {
    result.error = "the side to move must be 'w' or 'b'";
    return result;
  }
  b.side = fields[1] == "w" ? kWhite : kBlack;
  if (fields.size() > 2 && (result.error = read_castling(b, fields[2])).size()) return result;
  if (fields.size() > 3 && (result.error = read_en_passant(b, fields[3])).size()) return result;
  int clock = 0, full_move = 1;
  if (fields.size() > 4 && !read_number(fields[4], 3, clock)) {
    result.error = "the half-move clock must be a number";
    return result;
  }
  if (fields.size() > 5 && !read_number(fields[5], 4, full_move)) {
    result.error = "the full-move number must be a number";
    return result;
  }
  // Up to 999 is accepted but stored in a byte, so "300" becomes 255.
  b.clock = static_cast<std::uint8_t>(clock > 255 ? 255 : clock);
  if (king_attacked(b, b.side ^ 1)) {
    result.error = "the side not to move is in check";
    return result;
  }
  finish(b);
  board = b;
  result.ok = true;
  result.full_move = full_move < 1 ? 1 : full_move;
  return result;
}

Board start_position() {
  Board b;
  set_from_fen(b, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  return b;
}

// Castling letters follow bit order, giving KQkq; under Chess960 each right is written as its
// rook's file letter, lower case for Black. The full-move number comes from the caller, since the
// Board does not hold it.
std::string to_fen(const Board& b, int full_move) {
  std::string out;
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const int code = b.squares[make_square(file, rank)];
      if (!code) {
        ++empty;
        continue;
      }
      if (empty) out += static_cast<char>('0' + empty);
      empty = 0;
      out += kPieceLetters[code];
    }
    if (empty) out += static_cast<char>('0' + empty);
    if (rank) out += '/';
  }
  out += b.side == kWhite ? " w " : " b ";
  const std::size_t before = out.size();
  for (int index = 0; index < 4; ++index) {
    if (!(b.castling & (1 << index))) continue;
    const bool white = index < 2;
    if (g_chess960) {
      const char letter = static_cast<char>('A' + file_of(b.castle_rook[index]));
      out += white ? letter : static_cast<char>(letter - 'A' + 'a');
    } else {
      out += "KQkq"[index];
    }
  }
  if (out.size() == before) out += '-';
  out += ' ';
  if (b.en_passant == kNoSquare) {
    out += '-';
  } else {
    out += static_cast<char>('a' + file_of(b.en_passant));
    out += static_cast<char>('1' + rank_of(b.en_passant));
  }
  out += ' ' + std::to_string(b.clock) + ' ' + std::to_string(full_move);
  return out;
}

}  // namespace mq
