/*
 * Builds and advances the ply records of the board stack. build_record places a Placement's pieces
 * one at a time on an empty record through occupy and piece_attacks, summing material, key, piece
 * counts and progress, then fills the pawn-term cache; placement_of copies the board and counters
 * back out. make_move copies record ply into ply + 1 and applies one move with the same attack
 * primitives, so attack tables, mobility and pawn terms in eval match a from-scratch build. Its
 * new key is then stored in the history slot for its move number and side.
 */
#include "board/board.h"

#include <emmintrin.h>

#include <cstdlib>

#include "board/attacks.h"

namespace glimmerock {

// Record ply + 1 is always filled from record ply; set_fen writes record 0.
PlyRecord g_stack[kStackSize];
// A ring indexed by history_index, so positions 512 full moves apart share a slot.
uint64_t g_key_history[kHistorySize];

namespace {

// A white pawn on e2 (rank 1) has 7 - 1 = 6 ranks to go; a black pawn on e7 (rank 6) also has 6.
int ranks_to_go(int piece, int square) {
  return piece > 0 ? 7 - rank_of(square) : rank_of(square);
}

void count_piece(PlyRecord& r, int piece, int sign) {
  // Four bits per type at bit 4 * type, so a white knight adds 1 << 8; kings are left out.
  if (type_of(piece) != kKing) r.counts[colour_index(piece)] += sign * (1u << (4 * type_of(piece)));
}

// The pawn-structure term of a pawn of colour c on square, signed for c.
int pawn_term(const PlyRecord& r, int square) {
  int c = r.board[square] > 0 ? 1 : -1;
  int own = c * kPawn;
  int enemy = -own;
  int rel = c > 0 ? rank_of(square) : 7 - rank_of(square);
  int file = file_of(square);
  // A pawn on its start rank gets a fixed term: -64, or -52 on the a, b, g and h files.
  if (rel == 1) return c * ((file < 2 || file > 5 ? 12 : 0) - 64);
  auto at = [&](int s) { return on_board(s) ? r.board[s] : 0; };
  int n = 0;
  // Looks at both neighbouring files, which are 16 squares apart: a pawn level with it or one rank
  // behind scores by rel; failing that, past the third relative rank and with no enemy pawn two
  // files over, a supporting pawn further back adds rel.
  for (int side_step : {-16, 16}) {
    int beside = square + side_step;
    if (!on_board(beside)) continue;
    if (at(beside) == own) n += 4 * rel;
    int behind = beside - c;
    if (at(behind) == own) {
      n += 3 * rel;
    } else if (type_of(at(behind)) != kPawn && rel > 2 && at(beside + side_step) != enemy) {
      if (at(beside - 2 * c) == own)
        n += rel;
      else if (rel == 4 && at(beside - 3 * c) == own && at(beside + side_step - c) != enemy)
        n += rel;
    }
  }
  // An unsupported pawn gets -10; a lone white pawn on e4 (rel 3) ends as 1 * (-10 - 64) = -74.
  if (n == 0) n = -10;
  if (rel == 5) n += 32;
  if (rel == 6) n += 96;
  // Own pawns one or two ranks behind on the same file lower the term.
  if (at(square - c) == own) n -= 12;
  if (at(square - 2 * c) == own) n -= 8;
  // Signed by colour, so a black pawn's term counts against White's view.
  return c * (n - 64);
}

}  // namespace

void refresh_pawn_terms(PlyRecord& r, int lo_file, int hi_file) {
  if (lo_file < 0) lo_file = 0;
  if (hi_file > 7) hi_file = 7;
  const __m128i white_pawn = _mm_set1_epi8(kPawn), black_pawn = _mm_set1_epi8(-kPawn);
  for (int f = lo_file; f <= hi_file; ++f) {
    // A file's sixteen bytes: its squares, then the cached terms. Only the
    // squares of ranks 2..7 holding a pawn or a cached term can change.
    __m128i file = _mm_load_si128(reinterpret_cast<const __m128i*>(r.board + 16 * f));
    __m128i pawns = _mm_or_si128(_mm_cmpeq_epi8(file, white_pawn), _mm_cmpeq_epi8(file, black_pawn));
    unsigned empty = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(file, _mm_setzero_si128())));
    // Bit k (1..6) stands for rank k + 1. It is set when that square holds a pawn or its cache
    // byte (k + 8) is nonzero, so stale terms of pawns that have left are reset to 0.
    unsigned todo = (unsigned(_mm_movemask_epi8(pawns)) | (~empty >> 8)) & 0x7E;
    for (; todo; todo &= todo - 1) {
      int square = square_at(f, __builtin_ctz(todo));
      int term = type_of(r.board[square]) == kPawn ? pawn_term(r, square) : 0;
      // Only the change enters eval, so refreshing an unchanged pawn adds nothing.
      r.eval += term - r.board[square + 8];
      r.board[square + 8] = int8_t(term);
    }
  }
}

PlyRecord build_record(const Placement& p) {
  PlyRecord r{};
  r.side = int8_t(p.side);
  r.castling = uint8_t(p.castling);
  r.ep_file = uint8_t(p.ep_file);
  r.halfmove = p.halfmove;
  r.fullmove = p.fullmove;
  // The key starts at 0 and gets the same parts that key_after adds and removes: side, en-passant
  // file and castling set.
  if (p.side < 0) r.key ^= side_key();
  r.key ^= en_passant_key(p.ep_file) ^ castling_key(p.castling);
  int progress = 0;
  for (int square = 0; square < 128; ++square) {
    int piece = on_board(square) ? p.board[square] : 0;
    if (!piece) continue;
    // Occupy comes before the new piece's attacks: sliders already placed must stop here, and this
    // piece's rays are then walked on the board as it stands.
    occupy(r, square, piece);
    piece_attacks(r, square, +1);
    r.eval += colour_of(piece) * kPieceValue[type_of(piece)];
    r.key ^= piece_key(piece, square);
    count_piece(r, piece, +1);
    if (type_of(piece) == kKing) r.king[colour_index(piece)] = uint8_t(square);
    // Progress is 1 per piece plus a pawn's ranks to go; the start position gives 32 + 16 * 6 =
    // 128.
    progress += 1 + (type_of(piece) == kPawn ? ranks_to_go(piece, square) : 0);
  }
  r.progress = uint8_t(progress);
  // Pawn terms come last because pawn_term reads the finished board.
  refresh_pawn_terms(r, 0, 7);
  return r;
}

Placement placement_of(const PlyRecord& r) {
  Placement p;
  for (int square = 0; square < 128; ++square)
    if (on_board(square)) p.board[square] = r.board[square];
  p.side = r.side;
  p.castling = r.castling;
  p.ep_file = r.ep_file;
  p.halfmove = r.halfmove;
  p.fullmove = r.fullmove;
  return p;
}

namespace {

// Moves a piece between squares with its attacks; `to` must be empty.
void shift_piece(PlyRecord& r, int from, int to) {
  int piece = r.board[from];
  piece_attacks(r, from, -1);
  vacate(r, from);
  occupy(r, to, piece);
  piece_attacks(r, to, +1);
}

// Takes a piece off the board with its attacks, its value and its share of
// the progress counter.
void remove_piece(PlyRecord& r, int square) {
  int piece = r.board[square];
  piece_attacks(r, square, -1);
  r.eval -= colour_of(piece) * kPieceValue[type_of(piece)];
  count_piece(r, piece, -1);
  r.progress -= uint8_t(1 + (type_of(piece) == kPawn ? ranks_to_go(piece, square) : 0));
  r.halfmove = 0;
}

}  // namespace

void make_move(int ply, Move m) {
  const PlyRecord& before = g_stack[ply];
  PlyRecord& r = g_stack[ply + 1];
  // The whole record is copied, so the tables only need this move's changes.
  r = before;
  int side = r.side;
  int from = move_from(m), to = move_to(m), promotion = move_promotion(m);
  int piece = r.board[from];
  int type = type_of(piece);
  r.key = key_after(before, m);
  r.halfmove++;
  r.ep_file = kNoEnPassant;
  // A move from or to a king or rook start square drops the rights that square carries; a rook
  // leaving h1 (0x70) clears kWhiteKingSide.
  r.castling &= uint8_t(~(castling_rights_touched(from) | castling_rights_touched(to)));
  bool pawns_changed = false;
  int lo_file = file_of(from), hi_file = file_of(from);

  // The captured piece's attacks and value go first, while the board still shows it; its square
  // stays occupied, so no rays need rerouting.
  if (int captured = r.board[to]) {
    pawns_changed = type_of(captured) == kPawn;
    remove_piece(r, to);
  } else if (type == kPawn && file_of(from) != file_of(to)) {
    int victim = square_at(file_of(to), rank_of(from));
    remove_piece(r, victim);
    vacate(r, victim);
    pawns_changed = true;
  }

  // The mover's attacks are removed before vacate, so the walk retraces exactly the rays that were
  // added.
  piece_attacks(r, from, -1);
  vacate(r, from);
  int placed = piece;
  if (promotion) {
    placed = side * promotion;
    r.eval += side * (kPieceValue[promotion] - kPieceValue[kPawn]);
    count_piece(r, piece, -1);
    count_piece(r, placed, +1);
  }
  // After a capture the target still holds the captured piece; overwriting it keeps every slider
  // ray that stops there unchanged.
  if (r.board[to])
    r.board[to] = int8_t(placed);
  else
    occupy(r, to, placed);
  piece_attacks(r, to, +1);

  if (type == kPawn) {
    pawns_changed = true;
    r.halfmove = 0;
    // Progress falls by the ranks advanced: 2 for a double step.
    r.progress -= uint8_t(std::abs(rank_of(to) - rank_of(from)));
    if (std::abs(to - from) == 2) r.ep_file = uint8_t(file_of(from));
  } else if (type == kKing) {
    r.king[colour_index(side)] = uint8_t(to);
    // A king step of 32 is two files, castling: the rook goes from h to f (+48 to +16) or from a
    // to d (-64 to -16).
    if (std::abs(to - from) == 32) {
      if (to > from)
        shift_piece(r, from + 48, from + 16);
      else
        shift_piece(r, from - 64, from - 16);
    }
  }
  r.side = int8_t(-side);
  if (side < 0) r.fullmove++;
  if (pawns_changed) {
    if (file_of(to) < lo_file) lo_file = file_of(to);
    if (file_of(to) > hi_file) hi_file = file_of(to);
    // Widened by two files because pawn_term reads squares up to two files away.
    refresh_pawn_terms(r, lo_file - 2, hi_file + 2);
  }
  g_key_history[history_index(r)] = r.key;
}

}  // namespace glimmerock
