/*
 * Generates pseudo-legal moves from the attack tables rather than by walking out from each piece.
 * square_sets builds 64-bit sets of own pawns, enemies and attacked squares, and generate_moves
 * visits own pawns, the own king and target squares, taking every own attacker listed on a target
 * as a mover. Pawn pushes, en passant, promotions and castling come from their own helpers.
 * legal_moves filters by making each move into the next record, and parse_move_text matches text
 * against the legal moves of record 0.
 */
#include <emmintrin.h>

#include "board/attacks.h"
#include "board/board.h"

namespace glimmerock {
namespace {

constexpr int kPromotionTypes[4] = {kQueen, kRook, kBishop, kKnight};

int add_promotions(Move* moves, int n, int from, int to, int depth) {
  // At depth 0 only the queen promotion is kept.
  int types = depth > 0 ? 4 : 1;
  for (int i = 0; i < types; ++i) moves[n++] = encode_move(from, to, kPromotionTypes[i]);
  return n;
}

int pawn_moves(const PlyRecord& r, int square, int depth, Move* moves, int n) {
  int side = r.side;
  int rel = side > 0 ? rank_of(square) : 7 - rank_of(square);
  int ahead = square + side;
  // On the seventh relative rank every push or capture promotes; these captures are made here
  // because generate_moves skips pawn attackers on the last ranks.
  if (rel == 6) {
    if (!r.board[ahead]) n = add_promotions(moves, n, square, ahead, depth);
    for (int diagonal : {ahead - 16, ahead + 16})
      if (on_board(diagonal) && r.board[diagonal] * side < 0) n = add_promotions(moves, n, square, diagonal, depth);
    return n;
  }
  // En passant is made from the fifth relative rank onto the neighbouring file, at every depth, as
  // a capture.
  if (rel == 4 && r.ep_file != kNoEnPassant) {
    int df = r.ep_file - file_of(square);
    if (df == 1 || df == -1) moves[n++] = encode_move(square, ahead + 16 * df);
  }
  // Pushes come only above depth 0; the double step needs both squares empty.
  if (depth > 0 && !r.board[ahead]) {
    moves[n++] = encode_move(square, ahead);
    if (rel == 1 && !r.board[ahead + side]) moves[n++] = encode_move(square, ahead + side);
  }
  return n;
}

int castling_moves(const PlyRecord& r, int king, Move* moves, int n) {
  int side = r.side;
  int king_side = side > 0 ? kWhiteKingSide : kBlackKingSide;
  int queen_side = side > 0 ? kWhiteQueenSide : kBlackQueenSide;
  // Each square the king crosses or reaches must be empty and unattacked; the queen side's third
  // square need only be empty.
  auto free = [&](int s) { return !r.board[s] && !attacks_on(r, -side, s); };
  if ((r.castling & king_side) && free(king + 16) && free(king + 32))
    moves[n++] = encode_move(king, king + 32);
  if ((r.castling & queen_side) && !r.board[king - 48] && free(king - 16) && free(king - 32))
    moves[n++] = encode_move(king, king - 32);
  return n;
}

}  // namespace

namespace {

// 64-bit square sets over the dense index (file * 8 + rank, the same order
// as the 0x88 squares), computed sixteen bytes at a time.
struct SquareSets {
  uint64_t own_pawns = 0, enemies = 0, others = 0;  // others: enemy or empty
  uint64_t own_attacked = 0;
};

SquareSets square_sets(const PlyRecord& r, int own) {
  SquareSets sets;
  const __m128i zero = _mm_setzero_si128();
  const __m128i own_pawn = _mm_set1_epi8(char(r.side * kPawn));
  for (int f = 0; f < 8; ++f) {
    // Bytes 0-7 of a file are its squares, 8-15 the off-board cache.
    __m128i file = _mm_load_si128(reinterpret_cast<const __m128i*>(r.board + 16 * f));
    __m128i white = _mm_cmpgt_epi8(file, zero), black = _mm_cmplt_epi8(file, zero);
    // Bit r of a file's mask is rank r, so shifting by 8 * f puts it at its dense index.
    uint64_t mine = unsigned(_mm_movemask_epi8(r.side > 0 ? white : black)) & 0xFF;
    uint64_t theirs = unsigned(_mm_movemask_epi8(r.side > 0 ? black : white)) & 0xFF;
    uint64_t pawns = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(file, own_pawn))) & 0xFF;
    sets.own_pawns |= pawns << (8 * f);
    sets.enemies |= theirs << (8 * f);
    sets.others |= (~mine & 0xFF) << (8 * f);
  }
  for (int quarter = 0; quarter < 4; ++quarter) {
    __m128i counts = _mm_load_si128(reinterpret_cast<const __m128i*>(r.attack_count[own] + 16 * quarter));
    // Attack counts are stored in dense order, sixteen squares per load.
    uint64_t unattacked = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(counts, zero)));
    sets.own_attacked |= (~unattacked & 0xFFFF) << (16 * quarter);
  }
  return sets;
}

}  // namespace

int generate_moves(int ply, int depth, int margin, Move* moves) {
  const PlyRecord& r = g_stack[ply];
  int side = r.side;
  int own = colour_index(side), enemy = colour_index(-side);
  int n = 0;
  // Only these squares can give moves: own pawns, the own king (castling),
  // and squares an own piece attacks that hold an enemy piece (or, below
  // the quiescence, are empty). They are visited in square order.
  SquareSets sets = square_sets(r, own);
  // At depth 0 only enemy-occupied targets count, plus own pawns for promotions and en passant.
  uint64_t visit = sets.own_pawns | ((depth == 0 ? sets.enemies : sets.others) & sets.own_attacked);
  if (depth > 0) visit |= uint64_t(1) << dense(r.king[own]);
  // A square adds at most 16 moves (or 12 promotions): stop before a list
  // could overflow; no position reachable in a game comes near.
  for (; visit && n <= kMaxMoves - 16; visit &= visit - 1) {
    int t = __builtin_ctzll(visit);
    // Dense index back to 0x88: t = 12 (file 1, rank 4) gives (8 << 1) | 4 = 0x14.
    int square = (t & 0x38) << 1 | (t & 7);
    int piece = r.board[square];
    // Only own pawns and the own king reach this point while holding an own piece.
    if (piece * side > 0) {
      if (type_of(piece) == kPawn)
        n = pawn_moves(r, square, depth, moves, n);
      else if (type_of(piece) == kKing && depth > 0 && !in_check(r, side))
        n = castling_moves(r, square, moves, n);
      continue;
    }
    const uint8_t* attackers = r.attackers[own][t];
    int count = r.attack_count[own][t];
    bool defended = r.attack_count[enemy][t] > 0;
    // Pawns only capture, so an empty target excludes them, as does one on the last ranks, whose
    // promotions come from pawn_moves.
    bool pawn_may = piece && rank_of(square) != 0 && rank_of(square) != 7;
    // Above depth 0, an enemy piece with no defender may be taken by every attacker, king
    // included.
    if (depth > 0 && pawn_may && !defended) {
      // Every attacker may go there: no type to look at.
      for (int i = 0; i < count; ++i) moves[n++] = encode_move(attackers[i], square);
      continue;
    }
    for (int i = 0; i < count; ++i) {
      int from = attackers[i];
      int type = type_of(r.board[from]);
      if (type == kPawn && !pawn_may) continue;
      // The king never takes a defended piece.
      if (type == kKing && defended) continue;
      if (depth == 0) {
        int victim = kPieceValue[type_of(piece)];
        // A capture wins when the attacker is cheaper, the victim is undefended or a second
        // attacker backs it; a lone rook (480) taking a defended knight (300) is dropped.
        bool winning = kPieceValue[type] < victim || !defended || count > 1;
        if (victim <= margin || !winning) continue;
      }
      moves[n++] = encode_move(from, square);
    }
  }
  return n;
}

int legal_moves(int ply, Move* moves) {
  Move all[kMaxMoves];
  // Depth 1 and margin 0 ask for every pseudo-legal move.
  int n = generate_moves(ply, 1, 0, all);
  int legal = 0;
  for (int i = 0; i < n; ++i) {
    // Each trial overwrites record ply + 1 and one key-history slot.
    make_move(ply, all[i]);
    const PlyRecord& after = g_stack[ply + 1];
    // After the move the opponent is to move, so -after.side is the mover, whose king must not be
    // attacked.
    if (!in_check(after, -after.side)) moves[legal++] = all[i];
  }
  return legal;
}

std::string move_text(Move m) {
  std::string text;
  for (int square : {move_from(m), move_to(m)}) {
    text += char('a' + file_of(square));
    text += char('1' + rank_of(square));
  }
  // Promotion types 1..6 index "pnbrqk" from 0.
  if (int promotion = move_promotion(m)) text += "pnbrqk"[promotion - 1];
  return text;
}

Move parse_move_text(std::string_view text) {
  Move moves[kMaxMoves];
  int n = legal_moves(0, moves);
  for (int i = 0; i < n; ++i)
    if (move_text(moves[i]) == text) return moves[i];
  // 0 when no legal move has that text.
  return 0;
}

}  // namespace glimmerock
