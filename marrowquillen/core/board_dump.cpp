/*
 * Builds the text of the board dump: ten header lines that print bitboards and keys in hex beside
 * the board's scalars and the caller's counters, then the FEN and a diagram. Each diagram rank
 * shows the pieces, then the square numbers, then the square names. `colour` only wraps piece
 * letters in escape codes, so the layout is the same either way.
 */
#include "core/board_dump.h"

#include <cstdio>

namespace mq {
namespace {

// Formats one line into a 200-byte buffer; snprintf cuts longer output instead of overflowing, and
// a newline is appended.
void add_line(std::string& out, const char* format, auto... values) {
  char line[200];
  std::snprintf(line, sizeof line, format, values...);
  out += line;
  out += '\n';
}

using U64 = unsigned long long;

}  // namespace

std::string board_dump(const Board& b, const DumpCounters& c, bool colour) {
  std::string out = "--Start Board-----------------------------------------------------------\n";
  // Casts to unsigned long long to match the %016llX conversions.
  auto bb = [&](int side, int type) { return static_cast<U64>(b.pieces[side][type]); };
  add_line(out, "bR =  0x%016llX wR =  0x%016llX Castling = \t0x%X", bb(1, kRook), bb(0, kRook), unsigned(b.castling));
  add_line(out, "bB =  0x%016llX wB =  0x%016llX EPSquare = \t%02d", bb(1, kBishop), bb(0, kBishop), int(b.en_passant));
  add_line(out, "bN =  0x%016llX wN =  0x%016llX White Mat = \t%d", bb(1, kKnight), bb(0, kKnight), int(b.material[0]));
  add_line(out, "bQ =  0x%016llX wQ =  0x%016llX Black Mat = \t%d", bb(1, kQueen), bb(0, kQueen), int(b.material[1]));
  add_line(out, "bK =  0x%016llX wK =  0x%016llX 50 Moves = \t%d", bb(1, kKing), bb(0, kKing), int(b.clock));
  add_line(out, "bP =  0x%016llX wP =  0x%016llX Side To Move = %c", bb(1, kPawn), bb(0, kPawn),
           b.side == kWhite ? 'W' : 'B');
  // Index 0 is each side's occupancy. "Half Move" prints the caller's counter, while the board's
  // half-move clock appears as "50 Moves".
  add_line(out, "bA =  0x%016llX wA =  0x%016llX Half Move = \t%d", bb(1, 0), bb(0, 0), c.positions_played);
  // hv is the main key, ph the pawn key and rh the main key without the clock term.
  add_line(out, "45L = 0x%016llX hv =  0x%016llX Full Move = \t%d", U64(b.occupied_45l), U64(b.key), c.full_move);
  add_line(out, "45R = 0x%016llX ph =  0x%016llX Eval = \t%d", U64(b.occupied_45r), U64(b.pawn_key), c.eval);
  add_line(out, "90 =  0x%016llX rh =  0x%016llX", U64(b.occupied_90), U64(repetition_key(b)));
  out += "FEN = " + to_fen(b, c.full_move) + "\n";

  // Diagram: rank digit, the pieces (a-file first), then the square numbers
  // and the square names of the rank.
  const char* white_on = colour ? "\x1b[1;37m" : "";
  // Bold white, bold red and reset ANSI sequences, or empty strings when colour is off.
  const char* black_on = colour ? "\x1b[1;31m" : "";
  const char* off = colour ? "\x1b[0m" : "";
  out += "\n    a b c d e f g h\n";
  for (int rank = 7; rank >= 0; --rank) {
    out += ' ';
    out += static_cast<char>('1' + rank);
    out += "  ";
    for (int file = 0; file < 8; ++file) {
      const int code = b.squares[make_square(file, rank)];
      if (code) {
        out += piece_colour(code) == kWhite ? white_on : black_on;
        out += kPieceLetters[code];
        out += off;
      } else {
        out += '.';
      }
      out += ' ';
    }
    out += "  ";
    char cell[8];
    for (int file = 0; file < 8; ++file) {
      std::snprintf(cell, sizeof cell, " %02d", make_square(file, rank));
      out += cell;
    }
    out += "  ";
    for (int file = 0; file < 8; ++file) {
      std::snprintf(cell, sizeof cell, " %c%d", 'a' + file, rank + 1);
      out += cell;
    }
    out += '\n';
  }
  out += "    a b c d e f g h\n";
  return out;
}

}  // namespace mq
