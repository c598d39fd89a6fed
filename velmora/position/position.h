#pragma once
// The board of the main engine, the castling rights and the parsed FEN/EPD
// record, with the routines that set them up and write them as text.
#include <cstdint>
#include <string>
#include <vector>

#include "position/board_types.h"
#include "position/move.h"
#include "position/score.h"

namespace velmora {

// Every field is a plain value, so positions copy with memcpy semantics. The
// piece lists are kept sorted by square; with that, two positions holding the
// same pieces are equal field by field, whatever moves led to them.
struct Position {
  uint64_t pawn_key;        // XOR of the keys of all pawns
  uint64_t key;             // XOR of all piece keys, plus the side key when white is to move
  int32_t material[2];      // knights, bishops, rooks and queens of each side
  int32_t psq_opening;      // piece-square sums: white adds, black subtracts, pawns excluded
  int32_t psq_endgame;
  int32_t board[64];        // signed piece codes
  int32_t piece_list[2][4][10];  // [side][kind - kKnight][slot]: squares, then kNoSquare
  int32_t counts[2][6];     // [side][kind - kPawn] for pawn..queen, [side][5] knights..queens
  int32_t king_square[2];   // kNoSquare when absent
  uint64_t occupancy[2];    // kings included
  uint64_t pieces[5][2];    // [kind - kPawn][side]; kings have no bitboard
  uint64_t rotated_files;   // R90 layout, every square
  uint64_t rotated_h1a8;    // R45 layout, inner squares only
  uint64_t rotated_a1h8;    // R315 layout, inner squares only
  int32_t phase;            // non-pawn material of both sides as a percentage of the initial one

  // Pieces of one side and kind (pawn..king).
  Bitboard bitboard(int side, int kind) const {
    if (kind == kKing) return king_square[side] == kNoSquare ? 0 : square_bit(king_square[side]);
    return pieces[kind - kPawn][side];
  }
  int count(int side, int kind) const { return counts[side][kind - kPawn]; }
  int piece_count(int side) const { return counts[side][5]; }
  Bitboard all_pieces() const { return occupancy[kWhite] | occupancy[kBlack]; }

  bool operator==(const Position&) const = default;
};

// Eight bytes; the three files are shared by both colours (mirror-symmetric
// arrays, as in Chess960).
struct CastlingRights {
  uint8_t king_side_file = 7;
  uint8_t queen_side_file = 0;
  uint8_t king_file = 4;
  uint8_t zero = 0;
  bool white_king_side = false;
  bool white_queen_side = false;
  bool black_king_side = false;
  bool black_queen_side = false;

  bool king_side(int side) const { return side == kWhite ? white_king_side : black_king_side; }
  bool queen_side(int side) const { return side == kWhite ? white_queen_side : black_queen_side; }
  bool any() const { return white_king_side || white_queen_side || black_king_side || black_queen_side; }
  // Any geometry other than king on e and rooks on a and h.
  bool is_chess960() const { return king_side_file != 7 || queen_side_file != 0 || king_file != 4; }

  bool operator==(const CastlingRights&) const = default;
};

// Sentinels of the EPD opcodes.
constexpr int kAbsentOpcode = -1;

struct EpdRecord {
  int32_t side = kWhite;
  CastlingRights castling;
  int32_t en_passant = kNoSquare;
  Position position{};
  int32_t acn = kAbsentOpcode;
  int32_t acs = kAbsentOpcode;
  int32_t acd = kAbsentOpcode;
  int32_t ce = kNoScore;
  std::string id;
  std::vector<Move> best_moves;
  std::vector<Move> avoid_moves;
  std::vector<Move> principal_variation;
  int32_t pm_time = kAbsentOpcode;

  EpdRecord();
};

constexpr const char* kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

// Empty board, both kings absent, every piece-list slot kNoSquare.
void clear(Position& pos);

// Places a piece code (+1..+6 white, -1..-6 black) after removing whatever
// stands on the square; code 0 only empties the square. Updates every field
// and recomputes the phase. Returns false, changing nothing, for a square or
// code out of range or a piece list that is already full.
bool put_piece(Position& pos, int square, int code);

// Takes the piece off the square (nothing on an empty square); recomputes the phase.
void remove_piece(Position& pos, int square);

void recompute_phase(Position& pos);

// ' ' gives 0, "PNBRQK" give 1..6, "pnbrqk" -1..-6; any other character is
// reported and gives 0.
int piece_from_char(char c);
// The inverse; 0 gives a blank, a code out of range is reported and gives a blank.
char char_from_piece(int code);

// The key from scratch: every piece key, plus the side key when side is white.
uint64_t compute_key(const Position& pos, int side);

// Reads a FEN or EPD line into the record. On false the record is partly
// filled and must not be used. positionOnly skips the EPD opcodes.
bool parse_epd(EpdRecord& record, const std::string& line, bool positionOnly);

// Placement, side, castling and en-passant fields, without move counters.
std::string write_fen(const EpdRecord& record);

// "-", "KQkq"-style letters, or the rook files ("HAha") for Chess960 geometry.
std::string castling_text(const CastlingRights& rights);

std::string side_text(int side);

std::string square_name(int square);

// A diagram for the console: rank 8 first, "-" on empty dark squares.
std::string print_board(const Position& pos);

}  // namespace velmora
