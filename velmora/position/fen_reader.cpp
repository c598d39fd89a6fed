// Reading FEN and EPD lines. Malformed text of any kind is refused with a
// false result; only castling rights that do not fit the board are repaired
// instead (and reported), and an en-passant square that no pawn can have
// just crossed is ignored.
#include <cctype>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "position/diagnostics.h"
#include "position/make_move.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/position.h"

namespace velmora {
namespace {

// One colour may hold at most this many pieces of any kind other than the king. A placement over
// this limit is refused before put_piece would exceed it.
constexpr int kPieceListSize = 10;

// Both whitespace and ';' separate tokens, so EPD terminators disappear: "bm e4;" gives "bm" and
// "e4". Runs of separators never produce empty tokens.
std::vector<std::string> split_tokens(const std::string& line) {
  std::vector<std::string> tokens;
  std::string token;
  for (char c : line) {
    if (std::isspace(static_cast<unsigned char>(c)) || c == ';') {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
    } else {
      token += c;
    }
  }
  if (!token.empty()) tokens.push_back(token);
  return tokens;
}

// Always yields at least one part. "8/8" gives two parts, and a trailing slash adds an empty last
// part.
std::vector<std::string> split_ranks(const std::string& placement) {
  std::vector<std::string> parts(1);
  for (char c : placement) {
    if (c == '/')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

// The eight ranks, first rank first, with digits spelled out as blanks.
bool expand_placement(const std::string& token, std::string& squares) {
  const std::vector<std::string> ranks = split_ranks(token);
  // More than eight ranks are tolerated and the extras ignored; fewer than eight are refused.
  if (ranks.size() < 8) return false;
  squares.clear();
  // The text lists the eighth rank first, so walking the parts from index 7 down puts a1 at
  // squares[0]. Example: in the start position squares[0] is 'R', the first letter of the last
  // part.
  for (int rank = 7; rank >= 0; --rank) {
    for (char c : ranks[rank]) {
      if (c >= '1' && c <= '8')
        squares.append(static_cast<size_t>(c - '0'), ' ');
      else
        squares += c;
      // Checking after each character stops an overlong rank early. A digit adds as many blanks as
      // it names, e.g. '3' adds three.
      if (squares.size() > 64) return false;
    }
  }
  // A rank that describes fewer than eight squares leaves the total short, and the placement is
  // refused.
  return squares.size() == 64;
}

bool read_placement(Position& pos, const std::string& token) {
  std::string squares;
  if (!expand_placement(token, squares)) return false;
  clear(pos);
  for (int square = 0; square < 64; ++square) {
    const char c = squares[static_cast<size_t>(square)];
    if (c == ' ') continue;
    const int code = piece_from_char(c);  // an unknown letter is reported and leaves the square empty
    if (code == 0) continue;
    const int kind = piece_kind(code);
    // counts is indexed by kind - kPawn. The limit is checked before placing, so an eleventh
    // knight of one colour is refused rather than stored.
    if (kind != kKing && pos.counts[piece_side(code)][kind - kPawn] >= kPieceListSize) return false;
    put_piece(pos, square, code);
  }
  return true;
}

int count_kings(const Position& pos, int side) {
  int kings = 0;
  // Counting on the board, rather than trusting king_square, catches a second king of the same
  // colour.
  for (int code : pos.board) kings += code == piece_code(side, kKing);
  return kings;
}

bool placement_is_playable(const Position& pos) {
  // Squares 0 to 7 and 56 to 63, the first and last ranks, where no pawn can stand.
  constexpr Bitboard kFirstAndLastRank = 0xFF000000000000FFULL;
  const Bitboard pawns = pos.pieces[kPawn - 1][kWhite] | pos.pieces[kPawn - 1][kBlack];
  return count_kings(pos, kWhite) == 1 && count_kings(pos, kBlack) == 1 && count_bits(pos.all_pieces()) <= 32 &&
         pos.count(kWhite, kPawn) <= 8 && pos.count(kBlack, kPawn) <= 8 && (pawns & kFirstAndLastRank) == 0;
}

bool read_side(const std::string& token, int& side) {
  if (token.size() != 1) return false;
  // Only 'w' or 'W' selects white; any other single character selects black.
  side = std::tolower(static_cast<unsigned char>(token[0])) == 'w' ? kWhite : kBlack;
  return true;
}

// The rook a castling letter names: K/Q (k/q) the outermost rook on that side
// of the king on its back rank, A..H (a..h) the rook on that file if it is the
// outermost on its side. kNoSquare when the letter names no rook.
int castling_rook(const Position& pos, int side, char letter) {
  const int rank = back_rank(side);
  const int king = pos.king_square[side];
  // Without a king on its own back rank, no letter names a castling rook.
  if (king == kNoSquare || rank_of(king) != rank) return kNoSquare;
  const int rook = piece_code(side, kRook);
  int outer_king_side = kNoSquare;
  // Scanning inward from the h file, the first rook found is the outermost one on the king side.
  // The queen-side scan below mirrors this from the a file.
  for (int file = 7; file > file_of(king) && outer_king_side == kNoSquare; --file)
    if (pos.board[make_square(file, rank)] == rook) outer_king_side = make_square(file, rank);
  int outer_queen_side = kNoSquare;
  for (int file = 0; file < file_of(king) && outer_queen_side == kNoSquare; ++file)
    if (pos.board[make_square(file, rank)] == rook) outer_queen_side = make_square(file, rank);
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (upper == 'K') return outer_king_side;
  if (upper == 'Q') return outer_queen_side;
  // Example: with a white king on e1 and rooks on f1 and h1, 'F' names f1, but the outer rook is
  // h1, so the result is kNoSquare.
  const int named = make_square(upper - 'A', rank);
  return named == outer_king_side || named == outer_queen_side ? named : kNoSquare;
}

bool is_castling_letter(char c) {
  return c == 'K' || c == 'Q' || c == 'k' || c == 'q' || (c >= 'A' && c <= 'H') || (c >= 'a' && c <= 'h');
}

void clear_rights(CastlingRights& rights) { rights = CastlingRights{}; }

// Both colours share the rook files and the king file: rights that disagree
// about them are dropped, as is any right whose king or rook is not in place.
bool make_rights_consistent(const Position& pos, CastlingRights& rights) {
  bool repaired = false;
  const auto rook_on = [&](int file, int side) {
    return pos.board[make_square(file, back_rank(side))] == piece_code(side, kRook);
  };
  // Both colours share king_side_file, which holds the file of the last letter read. Example: "Kk"
  // with rooks on h1 and g8 leaves file 6, white has no rook there, and both rights are dropped.
  if (rights.white_king_side && rights.black_king_side &&
      !(rook_on(rights.king_side_file, kWhite) && rook_on(rights.king_side_file, kBlack))) {
    rights.white_king_side = rights.black_king_side = false;
    repaired = true;
  }
  if (rights.white_queen_side && rights.black_queen_side &&
      !(rook_on(rights.queen_side_file, kWhite) && rook_on(rights.queen_side_file, kBlack))) {
    rights.white_queen_side = rights.black_queen_side = false;
    repaired = true;
  }
  const auto king_in_place = [&](int side) {
    return pos.king_square[side] == make_square(rights.king_file, back_rank(side));
  };
  // Both colours share king_file, so when both sides hold rights but either king is off that file,
  // every right is cleared.
  if ((rights.white_king_side || rights.white_queen_side) && (rights.black_king_side || rights.black_queen_side) &&
      !(king_in_place(kWhite) && king_in_place(kBlack))) {
    clear_rights(rights);
    return true;
  }
  for (int side : {kWhite, kBlack}) {
    bool& king_side = side == kWhite ? rights.white_king_side : rights.black_king_side;
    bool& queen_side = side == kWhite ? rights.white_queen_side : rights.black_queen_side;
    const bool king_ok = king_in_place(side);
    // A right survives only if the king stands on the shared file and that colour's rook is on the
    // recorded file, on the correct side of the king.
    if (king_side && !(king_ok && rights.king_side_file > rights.king_file && rook_on(rights.king_side_file, side))) {
      king_side = false;
      repaired = true;
    }
    if (queen_side &&
        !(king_ok && rights.queen_side_file < rights.king_file && rook_on(rights.queen_side_file, side))) {
      queen_side = false;
      repaired = true;
    }
  }
  // Files that no right uses go back to h, a and e.
  if (!rights.white_king_side && !rights.black_king_side) rights.king_side_file = 7;
  if (!rights.white_queen_side && !rights.black_queen_side) rights.queen_side_file = 0;
  if (!rights.any()) rights.king_file = 4;
  return repaired;
}

bool read_castling(const Position& pos, const std::string& token, CastlingRights& rights) {
  clear_rights(rights);
  if (token == "-") return true;
  if (token.empty()) return false;
  bool repaired = false;
  for (char c : token) {
    if (!is_castling_letter(c)) {  // names no rook: dropped like one that names a missing rook
      repaired = true;
      continue;
    }
    const int side = std::isupper(static_cast<unsigned char>(c)) ? kWhite : kBlack;
    const int rook = castling_rook(pos, side, c);
    if (rook == kNoSquare) {
      repaired = true;
      continue;
    }
    const int king = pos.king_square[side];
    // Whether the rook's square is below or above the king's decides which side the right belongs
    // to.
    if (rook < king) {
      (side == kWhite ? rights.white_queen_side : rights.black_queen_side) = true;
      rights.queen_side_file = static_cast<uint8_t>(file_of(rook));
    } else {
      (side == kWhite ? rights.white_king_side : rights.black_king_side) = true;
      rights.king_side_file = static_cast<uint8_t>(file_of(rook));
    }
    // Each letter overwrites the king file; any disagreement between colours is caught by
    // make_rights_consistent.
    rights.king_file = static_cast<uint8_t>(file_of(king));
  }
  // Any repair, whether from a letter or from consistency checks, triggers one report showing the
  // rights that were kept.
  repaired |= make_rights_consistent(pos, rights);
  if (repaired) report(">The Castling Rights have been set to" + castling_text(rights) + "\n");
  return true;
}

// A square the opponent's last double step can have passed over: behind its
// pawn, with the square it came from and the square itself empty.
bool could_be_en_passant(const Position& pos, int side, int square) {
  const int them = 1 - side;
  const int step = side == kWhite ? -8 : 8;  // from the square towards the pawn
  // The square must be on the sixth rank for white to move or the third for black. This also keeps
  // square ± 8 on the board.
  if (rank_of(square) != (side == kWhite ? 5 : 2)) return false;
  // Example: black has played d7-d5 and white is to move. d6 (43) is named; d5 (35) must hold a
  // black pawn, and d6 and d7 (51) must both be empty.
  return pos.board[square + step] == piece_code(them, kPawn) && pos.board[square] == 0 &&
         pos.board[square - step] == 0;
}

bool read_en_passant(const Position& pos, int side, const std::string& token, int& square) {
  square = kNoSquare;
  if (token == "-") return true;
  if (token.size() != 2) return false;
  const char file = static_cast<char>(std::tolower(static_cast<unsigned char>(token[0])));
  const char rank = token[1];
  if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return false;
  const int named = make_square(file - 'a', rank - '1');
  // A well-formed square that no pawn can have crossed is accepted but recorded as kNoSquare.
  if (could_be_en_passant(pos, side, named)) square = named;
  return true;
}

// atoi-like: the leading signed decimal of the text, 0 when there is none.
int leading_integer(const std::string& text) {
  const long value = std::strtol(text.c_str(), nullptr, 10);
  // long can be wider than int, so the value is clamped into int's range.
  return static_cast<int>(value < INT_MIN ? INT_MIN : value > INT_MAX ? INT_MAX : value);
}

int opcode_index(const std::vector<std::string>& tokens, const char* name) {
  // The search starts at index 4, so the four position fields are never taken for an opcode name.
  for (size_t i = 4; i < tokens.size(); ++i)
    if (tokens[i] == name) return static_cast<int>(i);
  return -1;
}

// The integer after an opcode, or `absent` when the opcode is missing.
int opcode_integer(const std::vector<std::string>& tokens, const char* name, int absent) {
  const int at = opcode_index(tokens, name);
  if (at < 0) return absent;
  // An opcode that is the last token yields 0 rather than `absent`.
  return static_cast<size_t>(at + 1) < tokens.size() ? leading_integer(tokens[static_cast<size_t>(at) + 1]) : 0;
}

std::vector<Move> opcode_moves(const EpdRecord& record, const std::vector<std::string>& tokens, const char* name) {
  std::vector<Move> moves;
  const int at = opcode_index(tokens, name);
  if (at < 0) return moves;
  for (size_t i = static_cast<size_t>(at) + 1; i < tokens.size(); ++i) {
    Move move;
    int annotation;
    // Reading stops at the first token that is not a move, typically the next opcode name. Every
    // move is parsed against the same position because they are alternatives.
    if (!parse_move(record, tokens[i], move, annotation)) break;
    moves.push_back(move);
  }
  return moves;
}

std::vector<Move> opcode_variation(const EpdRecord& record, const std::vector<std::string>& tokens) {
  std::vector<Move> moves;
  const int at = opcode_index(tokens, "pv");
  if (at < 0) return moves;
  // A copy advanced after each move, so every pv move is parsed in the position that precedes it
  // while the record itself stays unchanged.
  EpdRecord line = record;
  for (size_t i = static_cast<size_t>(at) + 1; i < tokens.size(); ++i) {
    Move move;
    int annotation;
    if (!parse_move(line, tokens[i], move, annotation)) break;
    moves.push_back(move);
    apply_move(line, move);
  }
  return moves;
}

bool tagged_number(const std::string& token, const std::string& tag, double& value) {
  // Only a prefix match is needed; the number follows the tag directly.
  if (token.compare(0, tag.size(), tag) != 0) return false;
  const char* start = token.c_str() + tag.size();
  char* end = nullptr;
  value = std::strtod(start, &end);
  return end != start;
}

bool tagged_integer(const std::string& token, const std::string& tag, long& value) {
  if (token.compare(0, tag.size(), tag) != 0) return false;
  const char* start = token.c_str() + tag.size();
  char* end = nullptr;
  value = std::strtol(start, &end, 10);
  return end != start;
}

int clamp_to_int(double value) {
  // Any comparison with NaN is false, so NaN falls into this branch.
  if (!(value > INT_MIN)) return INT_MIN;  // NaN too
  if (value > INT_MAX) return INT_MAX;
  return static_cast<int>(value);
}

void read_opcodes(EpdRecord& record, const std::vector<std::string>& tokens) {
  record.best_moves = opcode_moves(record, tokens, "bm");
  record.avoid_moves = opcode_moves(record, tokens, "am");
  record.acn = opcode_integer(tokens, "acn", kAbsentOpcode);
  // A count below 1 is treated as absent, as are a depth below 1 and a negative pm_time below.
  if (record.acn < 1) record.acn = kAbsentOpcode;
  record.acs = opcode_integer(tokens, "acs", kAbsentOpcode);
  record.acd = opcode_integer(tokens, "acd", kAbsentOpcode);
  if (record.acd < 1) record.acd = kAbsentOpcode;
  record.pm_time = opcode_integer(tokens, "pm_time", kAbsentOpcode);
  if (record.pm_time < 0) record.pm_time = kAbsentOpcode;
  record.ce = opcode_integer(tokens, "ce", kNoScore);
  record.principal_variation = opcode_variation(record, tokens);
  for (const std::string& token : tokens) {
    long depth;
    // The first "depth:" token overrides any acd value.
    if (tagged_integer(token, "depth:", depth)) {
      record.acd = leading_integer(token.substr(6));
      break;
    }
  }
  for (const std::string& token : tokens) {
    double value;
    if (tagged_number(token, "score:", value)) {
      // Pawns become centipawns, truncated toward zero. Example: "score:1.25" gives 125.
      record.ce = clamp_to_int(value * 100);
      break;
    }
  }
}

}  // namespace

bool parse_epd(EpdRecord& record, const std::string& line, bool positionOnly) {
  record = EpdRecord();
  // Lines of ten characters or fewer, or starting with a character that is not a letter or digit
  // (such as a blank or '#'), are refused.
  if (line.size() <= 10 || !std::isalnum(static_cast<unsigned char>(line[0]))) return false;
  const std::vector<std::string> tokens = split_tokens(line);
  if (tokens.size() < 4) return false;
  Position& pos = record.position;
  // The placement must be read first; the side, castling and en-passant fields all depend on the
  // pieces it places.
  if (!read_placement(pos, tokens[0]) || !placement_is_playable(pos)) return false;
  if (!read_side(tokens[1], record.side)) return false;
  // The side not to move must not be in check.
  if (attacked_by(record.side, pos.king_square[1 - record.side], pos)) return false;
  if (!read_castling(pos, tokens[2], record.castling)) return false;
  if (!read_en_passant(pos, record.side, tokens[3], record.en_passant)) return false;
  // The key is computed only once the side to move is known.
  pos.key = compute_key(pos, record.side);
  // With positionOnly set, opcodes are skipped and their fields keep their defaults from the reset
  // above.
  if (!positionOnly) read_opcodes(record, tokens);
  return true;
}

}  // namespace velmora
