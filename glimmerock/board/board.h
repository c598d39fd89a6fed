#pragma once
// The mailbox board: a stack of ply records, each a full copy of the position
// with its attack tables, so making a move fills the next record and there is
// no unmake.
#include <cstdint>
#include <string>
#include <string_view>

namespace glimmerock {

using Move = uint32_t;  // bits 0-7 from, 8-15 to, 16-23 promotion type

enum PieceType : int { kEmpty = 0, kPawn = 1, kKnight, kBishop, kRook, kQueen, kKing };
constexpr int kPieceValue[7] = {0, 144, 300, 300, 480, 900, 2048};
constexpr int kMobilityWeight[7] = {0, 8, 5, 5, 3, 1, 0};

constexpr int kStackSize = 1024;
constexpr int kMaxAttackers = 16;  // every piece of one colour can attack one square
constexpr int kNoEnPassant = 8;
constexpr int kHistorySize = 1024;  // key history slots, indexed modulo the size

// Castling right bits.
constexpr int kBlackQueenSide = 1, kBlackKingSide = 2, kWhiteQueenSide = 4, kWhiteKingSide = 8;

// Squares are 0x88 indices: file * 16 + rank.
inline bool on_board(int square) { return (square & 0x88) == 0; }
inline int file_of(int square) { return square >> 4; }
inline int rank_of(int square) { return square & 7; }
inline int square_at(int file, int rank) { return file * 16 + rank; }
// 0..63 index of an on-board square, for the attack tables.
inline int dense(int square) { return ((square >> 1) & 0x38) | (square & 7); }
inline int colour_index(int side) { return side > 0 ? 0 : 1; }
inline int type_of(int piece) { return piece < 0 ? -piece : piece; }
inline int colour_of(int piece) { return piece > 0 ? 1 : -1; }

inline Move encode_move(int from, int to, int promotion = 0) {
  return Move(from) | Move(to) << 8 | Move(promotion) << 16;
}
inline int move_from(Move m) { return m & 0xFF; }
inline int move_to(Move m) { return (m >> 8) & 0xFF; }
inline int move_promotion(Move m) { return (m >> 16) & 0xFF; }

// The tables come first and the record is aligned so that every attacker
// list and every board file lies on a 16-byte boundary: the generator and
// the attack updates read them sixteen bytes at a time.
struct alignas(64) PlyRecord {
  uint8_t attackers[2][64][kMaxAttackers];  // squares of the attacking pieces
  uint8_t attack_count[2][64];              // also the length of the list above
  // Pieces on board squares; the off-board cell square + 8 of a square on
  // ranks 2..7 caches the pawn-structure term of a pawn standing there.
  int8_t board[128];
  int8_t side;          // +1 White, -1 Black
  uint8_t ep_file;      // 0..7, kNoEnPassant
  uint8_t castling;     // right bits above
  uint8_t progress;     // pieces + pawn ranks to go; never grows in a game
  int32_t eval;         // material + mobility + pawn terms, White's view
  int32_t fullmove;
  int32_t halfmove;
  uint64_t key;
  uint8_t king[2];      // by colour index
  uint32_t counts[2];   // 4-bit counts by type, pawns in bits 4-7 ... queens 20-23
};

extern PlyRecord g_stack[kStackSize];
extern uint64_t g_key_history[kHistorySize];

inline int history_index(const PlyRecord& r) {
  return (2 * r.fullmove + (r.side < 0 ? 1 : 0)) & (kHistorySize - 1);
}
inline int attacks_on(const PlyRecord& r, int side, int square) {
  return r.attack_count[colour_index(side)][dense(square)];
}
inline bool in_check(const PlyRecord& r, int side) {
  return attacks_on(r, -side, r.king[colour_index(side)]) > 0;
}
inline int piece_count(const PlyRecord& r, int side, int type) {
  return (r.counts[colour_index(side)] >> (4 * type)) & 15;
}

// Keys: [colour index][type][0x88 square], the side to move, the
// en-passant files (the entry for "no file" is 0) and castling right sets.
struct KeyTables {
  uint64_t piece[2][7][128];
  uint64_t side;
  uint64_t en_passant[kNoEnPassant + 1];
  uint64_t castling[16];
};
extern KeyTables g_keys;
void init_keys();
inline uint64_t piece_key(int piece, int square) { return g_keys.piece[colour_index(piece)][type_of(piece)][square]; }
inline uint64_t side_key() { return g_keys.side; }
inline uint64_t en_passant_key(int file) { return g_keys.en_passant[file]; }
inline uint64_t castling_key(int rights) { return g_keys.castling[rights]; }

// Rights lost when something leaves or arrives on a square, by 0x88 square
// (the corners and the kings' start squares).
constexpr struct CastlingTouched {
  uint8_t rights[128] = {};
  constexpr CastlingTouched() {
    rights[0x00] = kWhiteQueenSide;
    rights[0x70] = kWhiteKingSide;
    rights[0x07] = kBlackQueenSide;
    rights[0x77] = kBlackKingSide;
    rights[0x40] = kWhiteQueenSide | kWhiteKingSide;
    rights[0x47] = kBlackQueenSide | kBlackKingSide;
  }
} kCastlingTouched;
inline int castling_rights_touched(int square) { return kCastlingTouched.rights[square]; }

// The key of the position after m, without making it (the search reads
// the table slot of every child before choosing which to make).
inline uint64_t key_after(const PlyRecord& r, Move m) {
  int from = move_from(m), to = move_to(m), promotion = move_promotion(m);
  int piece = r.board[from], target = r.board[to];
  int type = type_of(piece);
  const auto& own = g_keys.piece[colour_index(r.side)];
  uint64_t key = r.key ^ side_key() ^ en_passant_key(r.ep_file) ^ own[type][from] ^ own[promotion ? promotion : type][to];
  if (target) key ^= piece_key(target, to);
  if (r.castling) {
    int touched = castling_rights_touched(from) | castling_rights_touched(to);
    if (r.castling & touched) key ^= castling_key(r.castling) ^ castling_key(r.castling & ~touched);
  }
  if (type == kPawn) {
    int step = to - from;
    if (step == 2 || step == -2)
      key ^= en_passant_key(file_of(from));
    else if (file_of(from) != file_of(to) && !target)
      key ^= piece_key(-piece, square_at(file_of(to), rank_of(from)));
  } else if (type == kKing && (to - from == 32 || from - to == 32)) {
    int rook_from = to > from ? from + 48 : from - 64;
    int rook_to = to > from ? from + 16 : from - 16;
    key ^= own[kRook][rook_from] ^ own[kRook][rook_to];
  }
  return key;
}

// A position built by placing its pieces one by one on an empty record, the
// way a FEN is read; also the from-scratch reference for the tests.
struct Placement {
  int8_t board[128] = {};  // pieces on board squares only
  int side = 1;
  int castling = 0;
  int ep_file = kNoEnPassant;
  int halfmove = 0;
  int fullmove = 1;
};
PlyRecord build_record(const Placement& p);
Placement placement_of(const PlyRecord& r);

// Reads a FEN into record 0 and starts a new key history. A text that does
// not describe a playable position is refused with the reason; record 0 is
// then left as it was.
bool set_fen(std::string_view fen, std::string& error);
extern const char* const kStartFen;

// Fills record ply + 1 from record ply by playing m (a generated move).
void make_move(int ply, Move m);

// Pseudo-legal moves of the side to move; at depth 0 captures and
// promotions only, captures kept when the victim is worth more than margin
// and the capture wins. Returns the number of moves written.
constexpr int kMaxMoves = 256;
int generate_moves(int ply, int depth, int margin, Move* moves);

// Legal moves of record ply (the generator's moves that do not leave the
// own king attacked).
int legal_moves(int ply, Move* moves);

// "e2e4", "e7e8q".
std::string move_text(Move m);
// The legal move of record 0 the text names, or 0.
Move parse_move_text(std::string_view text);

// Recomputes the cached pawn terms of ranks 2..7 on files lo..hi and moves
// the evaluation by their changes.
void refresh_pawn_terms(PlyRecord& r, int lo_file, int hi_file);

}  // namespace glimmerock
