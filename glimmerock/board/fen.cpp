/*
 * Parses a FEN into record 0 in stages: placement into a Placement, a material check, then side,
 * castling and en-passant fields, then the two counters. Each failing stage sets error and stops.
 * Castling rights and an en-passant file that could not be used are dropped silently rather than
 * refused. Record 0 and the key history are written only once build_record is done and the side
 * not to move is found not in check.
 */
#include <cctype>
#include <cstring>
#include <sstream>
#include <string>

#include "board/board.h"

namespace glimmerock {

const char* const kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

namespace {

// Ranks run from 8 down to 1; a '/' is accepted only after exactly eight files and never after the
// last rank.
bool read_placement(const std::string& text, Placement& p, std::string& error) {
  int rank = 7, file = 0;
  for (char c : text) {
    if (c == '/') {
      if (file != 8 || rank == 0) return error = "a rank does not hold eight files", false;
      --rank;
      file = 0;
    } else if (c >= '1' && c <= '8') {
      file += c - '0';
      if (file > 8) return error = "a rank does not hold eight files", false;
    } else if (const char* at = std::strchr("pnbrqk", std::tolower(static_cast<unsigned char>(c))); at && c) {
      if (file > 7) return error = "a rank does not hold eight files", false;
      int piece = int(at - "pnbrqk") + 1;
      p.board[square_at(file++, rank)] = int8_t(std::islower(static_cast<unsigned char>(c)) ? -piece : piece);
    } else {
      error = "unknown piece letter '";
      error.append(1, c).append("'");
      return false;
    }
  }
  if (rank != 0 || file != 8) return error = "the board does not hold eight ranks of eight files", false;
  return true;
}

// Each side needs exactly one king, at most eight pawns and sixteen pieces, and no pawn on the
// first or last rank.
bool check_material(const Placement& p, std::string& error) {
  for (int side : {1, -1}) {
    int kings = 0, pawns = 0, pieces = 0;
    for (int square = 0; square < 128; ++square) {
      if (!on_board(square) || p.board[square] * side <= 0) continue;
      ++pieces;
      int type = type_of(p.board[square]);
      kings += type == kKing;
      if (type == kPawn) {
        ++pawns;
        if (rank_of(square) == 0 || rank_of(square) == 7) return error = "a pawn stands on a first or last rank", false;
      }
    }
    error = side > 0 ? "White" : "Black";
    if (kings != 1) return error.append(" does not have exactly one king"), false;
    if (pawns > 8 || pieces > 16) return error.append(" has too many pieces"), false;
  }
  return true;
}

bool read_castling(std::string_view text, Placement& p, std::string& error) {
  if (text == "-") return true;
  for (char c : text) {
    const char* at = std::strchr("qkQK", c);
    if (!at || !c) return error = "bad castling field", false;
    // The order of "qkQK" matches the bit values 1, 2, 4, 8; a repeated letter only sets its bit
    // again.
    p.castling |= 1 << (at - "qkQK");
  }
  // A right whose king or rook is not on its square cannot be used.
  struct Right { int bit, king, rook, piece; };
  // 0x40 and 0x47 are e1 and e8, and the rooks stand in the corners.
  for (Right right : {Right{kWhiteKingSide, 0x40, 0x70, 1}, Right{kWhiteQueenSide, 0x40, 0x00, 1},
                      Right{kBlackKingSide, 0x47, 0x77, -1}, Right{kBlackQueenSide, 0x47, 0x07, -1}})
    if (p.board[right.king] != right.piece * kKing || p.board[right.rook] != right.piece * kRook)
      p.castling &= ~right.bit;
  return true;
}

bool read_en_passant(std::string_view text, Placement& p, std::string& error) {
  if (text == "-") return true;
  if (text.size() != 2 || text[0] < 'a' || text[0] > 'h' || (text[1] != '3' && text[1] != '6'))
    return error = "bad en-passant field", false;
  // Kept only when a pawn of the side not to move can just have made the
  // double step past it.
  int target = square_at(text[0] - 'a', text[1] - '1');
  // With White to move, a target on e6 is kept only if e6 and e7 are empty and e5 holds a black
  // pawn.
  int mover = -p.side;
  if (rank_of(target) == (p.side > 0 ? 5 : 2) && !p.board[target] && !p.board[target - mover] &&
      p.board[target + mover] == mover * kPawn)
    p.ep_file = text[0] - 'a';
  return true;
}

bool read_number(const std::string& text, int limit, int& value) {
  // At most nine digits, so value * 10 cannot overflow an int; a value above limit is clamped, not
  // refused.
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value > limit) value = limit;
  return true;
}

}  // namespace

bool set_fen(std::string_view fen, std::string& error) {
  std::istringstream in{std::string(fen)};
  std::string placement, side, castling, en_passant, halfmove, fullmove;
  in >> placement >> side >> castling >> en_passant >> halfmove >> fullmove;
  Placement p;
  if (!read_placement(placement, p, error) || !check_material(p, error)) return false;
  // An absent side field reads as empty and fails here; absent later fields keep their defaults.
  if (side != "w" && side != "b") return error = "bad side to move", false;
  p.side = side == "w" ? 1 : -1;
  if (!read_castling(castling.empty() ? "-" : castling, p, error) ||
      !read_en_passant(en_passant.empty() ? "-" : en_passant, p, error))
    return false;
  if (!halfmove.empty() && !read_number(halfmove, 100, p.halfmove)) return error = "bad half-move clock", false;
  if (!fullmove.empty() && !read_number(fullmove, 1000000, p.fullmove)) return error = "bad move number", false;
  // A move number of 0 is raised to 1.
  if (p.fullmove < 1) p.fullmove = 1;
  PlyRecord r = build_record(p);
  // The side that just moved cannot have left its own king attacked.
  if (in_check(r, -r.side)) return error = "the side not to move is in check", false;
  g_stack[0] = r;
  // The history is cleared so that only this position's slot is set.
  for (auto& key : g_key_history) key = 0;
  g_key_history[history_index(r)] = r.key;
  return true;
}

}  // namespace glimmerock
