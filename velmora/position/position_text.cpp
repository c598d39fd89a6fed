/*
 * Converts between piece codes, squares, castling rights and their text forms, and builds FEN
 * strings and console diagrams from a position. Placement text runs from rank 8 down to rank 1 and
 * from file a to h, and writes runs of empty squares as digits. A character or code that does not
 * name a piece is passed to report and becomes 0 or a blank.
 */
#include "position/diagnostics.h"
#include "position/position.h"

namespace velmora {
namespace {

// Indexed by piece kind: slot 0 (no piece) is a blank, then kinds 1..6. The lookups start at
// kPawn, so the blank is never matched as a piece.
constexpr const char* kPieceLetters = " PNBRQK";

std::string placement_text(const Position& pos) {
  std::string text;
  for (int rank = 7; rank >= 0; --rank) {
    int empty = 0;
    for (int file = 0; file < 8; ++file) {
      const int code = pos.board[make_square(file, rank)];
      if (code == 0) {
        ++empty;
        continue;
      }
      // A pending run of empty squares is written before the piece. For example, three empties
      // then a white pawn give "3P".
      if (empty > 0) text += static_cast<char>('0' + empty);
      empty = 0;
      text += char_from_piece(code);
    }
    // The run that reaches the h-file is written at the end of the rank; it is at most 8, so one
    // digit always suffices.
    if (empty > 0) text += static_cast<char>('0' + empty);
    if (rank > 0) text += '/';
  }
  return text;
}

}  // namespace

int piece_from_char(char c) {
  if (c == ' ') return 0;
  for (int kind = kPawn; kind <= kKing; ++kind) {
    if (c == kPieceLetters[kind]) return kind;
    // The lowercase letter is found by shifting by the ASCII case distance; for example 'n'
    // matches 'N' - 'A' + 'a' and gives -kKnight.
    if (c == kPieceLetters[kind] - 'A' + 'a') return -kind;
  }
  report(std::string("Ttools::SIGNED_PIECE2SAN : piece ") + c + " inconnue\n");
  return 0;
}

char char_from_piece(int code) {
  if (code == 0) return ' ';
  if (code < -kKing || code > kKing) {
    report("ChessTools::SIGNED_PIECE2SAN : piece inconnue\n");
    return ' ';
  }
  const char letter = kPieceLetters[piece_kind(code)];
  return code > 0 ? letter : static_cast<char>(letter - 'A' + 'a');
}

std::string square_name(int square) {
  if (!is_board_square(square)) return "-";
  // File letter then rank digit: file 4 on rank 3 gives "e4".
  return {static_cast<char>('a' + file_of(square)), static_cast<char>('1' + rank_of(square))};
}

std::string side_text(int side) { return side == kWhite ? "w" : "b"; }

std::string castling_text(const CastlingRights& rights) {
  if (!rights.any()) return "-";
  std::string text;
  if (rights.is_chess960()) {
    // Chess960 rights are written as rook-file letters, uppercase for white and lowercase for
    // black. With the king on file 5 and rooks on files 7 and 1, all four rights give "HBhb".
    const char king_side = static_cast<char>('A' + rights.king_side_file);
    const char queen_side = static_cast<char>('A' + rights.queen_side_file);
    if (rights.white_king_side) text += king_side;
    if (rights.white_queen_side) text += queen_side;
    if (rights.black_king_side) text += static_cast<char>(king_side - 'A' + 'a');
    if (rights.black_queen_side) text += static_cast<char>(queen_side - 'A' + 'a');
    return text;
  }
  if (rights.white_king_side) text += 'K';
  if (rights.white_queen_side) text += 'Q';
  if (rights.black_king_side) text += 'k';
  if (rights.black_queen_side) text += 'q';
  return text;
}

std::string write_fen(const EpdRecord& record) {
  // Only four FEN fields are written; the en-passant field is "-" when no square is set.
  return placement_text(record.position) + ' ' + side_text(record.side) + ' ' + castling_text(record.castling) +
         ' ' + (record.en_passant == kNoSquare ? std::string("-") : square_name(record.en_passant));
}

std::string print_board(const Position& pos) {
  std::string text = "\n";
  for (int rank = 7; rank >= 0; --rank) {
    text += static_cast<char>('1' + rank);
    text += ' ';
    for (int file = 0; file < 8; ++file) {
      const int code = pos.board[make_square(file, rank)];
      // A square is dark when file plus rank is even, so a1 (0,0) is dark.
      const bool dark = (file + rank) % 2 == 0;
      text += code != 0 ? char_from_piece(code) : (dark ? '-' : ' ');
      text += ' ';
    }
    text += '\n';
  }
  text += "  a b c d e f g h";
  return text;
}

}  // namespace velmora
