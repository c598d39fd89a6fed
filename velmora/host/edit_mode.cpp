// Edit mode: the interface sets up a position square by square. Its lines go
// straight to this loop, not through the command reader, until "exit" or ".".
#include <cctype>

#include "host/engine.h"
#include "host/text_util.h"
#include "position/board_types.h"

namespace velmora {
namespace {

// Value-initializes the rights, then places the king on file 4 and the rooks on files 7 and 0,
// counting files from a as zero.
void reset_castling(CastlingRights& castling) {
  castling = CastlingRights{};
  castling.king_side_file = 7;
  castling.queen_side_file = 0;
  castling.king_file = 4;
}

// Handles a line such as "castle +w00 -b000". Each token made of a sign, a colour letter and 00
// (king side) or 000 (queen side) sets that one right. Other tokens are skipped, and rights not
// named keep the values reset_castling gives them.
void apply_castle_tokens(CastlingRights& castling, const std::string& line) {
  reset_castling(castling);
  const std::vector<std::string> tokens = split_blanks(line);
  for (const std::string& token : tokens) {
    if (token.size() < 4 || (token[0] != '+' && token[0] != '-') || (token[1] != 'w' && token[1] != 'b')) continue;
    const std::string rest = token.substr(2);
    if (rest != "00" && rest != "000") continue;
    const bool on = token[0] == '+';
    const bool white = token[1] == 'w';
    bool& right = rest == "00" ? (white ? castling.white_king_side : castling.black_king_side)
                               : (white ? castling.white_queen_side : castling.black_queen_side);
    right = on;
  }
}

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// "e4" and the like; -1 for anything that is not a square a1..h8.
int square_from_text(const std::string& text) {
  if (text.size() < 2) return -1;
  const int file = std::tolower(static_cast<unsigned char>(text[0])) - 'a';
  // The rank digit is used as it is while the file letter is lowered, so "E4" is e4; characters
  // after the second one are ignored.
  const int rank = text[1] - '1';
  if (file < 0 || file > 7 || rank < 0 || rank > 7) return -1;
  return make_square(file, rank);
}

}  // namespace

void Engine::RunEditMode() {
  console_.PrintText(">Now in edit mode\n");
  // Starts from the current position with castling reset, so any rights must be given again with a
  // castle line.
  EpdRecord edited = game_.current();
  reset_castling(edited.castling);
  int colour = kWhite;

  for (;;) {
    const std::optional<std::string> read = console_.ReadLineOrEnd();
    if (!read) Quit();  // the input is over: nothing can leave edit mode any more
    const std::string& line = *read;
    // Compared before lowering, so "EXIT" does not leave edit mode.
    if (line == "exit" || line == ".") break;
    const std::string lowered = lower(line);
    if (lowered == "white" || lowered == "black") {
      edited.side = lowered == "white" ? kWhite : kBlack;
      continue;
    }
    // Checked on the raw line and before the single-letter actions, so a line that starts with c
    // and contains "castle" never toggles the colour.
    if (line.find("castle") != std::string::npos) {
      apply_castle_tokens(edited.castling, line);
      continue;
    }
    if (line.empty()) continue;
    // Example: "Pe4" gives action 'p' on e4. The piece's colour comes from the c toggles, never
    // from the letter's case.
    const char action = static_cast<char>(std::tolower(static_cast<unsigned char>(line[0])));
    const int square = square_from_text(line.substr(1));
    switch (action) {
      case '#': clear(edited.position); break;
      case 'c': colour = 1 - colour; break;
      case 'x':
        if (square >= 0 && edited.position.board[square] != 0) remove_piece(edited.position, square);
        break;
      default: {
        const std::string kinds = "pnbrqk";
        const auto kind = kinds.find(action);
        if (kind != std::string::npos && square >= 0) {
          // kind + 1 maps the letters p to k onto the piece types 1 to 6 for piece_code.
          put_piece(edited.position, square, piece_code(colour, static_cast<int>(kind) + 1));
        }
      }
    }
  }

  turn_done_ = true;
  const std::string fen = write_fen(edited);
  // A position the game rejects is reported and replaced by the standard start position.
  if (!game_.SetStartPosition(fen)) {
    console_.Print("Can't Load the following position %s\n", fen.c_str());
    game_.SetStartPosition(kStartFen);
  }
  console_.PrintText(">Leaving edit mode\n");
}

}  // namespace velmora
