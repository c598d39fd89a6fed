/*
 * Computes the static score of a position for the side to move, in stages that may each end the
 * work early: material from the material table with the fifty-move fade, draws and recognisers, a
 * lazy material cut, pawn-hash terms plus fixed patterns, a second lazy cut, the shared evaluation
 * hash, and then king values and piece terms. King values are cached per thread under the position
 * key, and king_values fills and reads the same cache with the same phase, so both give equal
 * numbers. Only full evaluations are stored in the hash; lazy and early returns never are.
 */
#include "core/evaluate.h"

#include "core/eval_hash.h"
#include "core/material_table.h"
#include "core/pawn_eval.h"
#include "core/scale_rules.h"
#include "core/search_stats.h"

namespace mq {

std::atomic<int> g_num_beers{0};

namespace {

// Square tables for White, rank 1 first, files a to h.
constexpr int kKnightTable[8][8] = {
    {-30, -20, -10, -10, -10, -10, -20, -30}, {-20, -10, 2, 2, 2, 2, -10, -20}, {-10, 2, 5, 5, 5, 5, 2, -10},
    {-10, 0, 5, 10, 10, 5, 0, -10},           {-10, 0, 5, 10, 10, 5, 0, -10},   {-10, 0, 5, 5, 5, 5, 0, -10},
    {-10, -8, 0, 0, 0, 0, -8, -10},           {-30, -10, -10, -10, -10, -10, -10, -30}};
constexpr int kBishopTable[8][8] = {
    {-20, -10, -20, -10, -10, -20, -10, -20}, {-10, 0, 0, 0, 0, 0, 0, -10},   {-10, 0, 5, 5, 5, 5, 0, -10},
    {-10, 0, 5, 10, 10, 5, 0, -10},           {-10, 0, 5, 10, 10, 5, 0, -10}, {-10, 0, 5, 5, 5, 5, 0, -10},
    {-10, 0, 0, 0, 0, 0, 0, -10},             {-20, -10, -10, -10, -10, -10, -10, -20}};
constexpr int kKingTable[8][8] = {
    {0, 10, 20, 30, 30, 20, 10, 0},     {10, 20, 30, 40, 40, 30, 20, 10}, {20, 30, 40, 50, 50, 40, 30, 20},
    {30, 40, 50, 60, 60, 50, 40, 30},   {30, 40, 50, 60, 60, 50, 40, 30}, {20, 30, 40, 50, 50, 40, 30, 20},
    {10, 20, 30, 40, 40, 30, 20, 10},   {0, 10, 20, 30, 30, 20, 10, 0}};
constexpr int kKnightTropism[8] = {0, 6, 8, 8, 6, 3, 0, 0};
constexpr int kBishopTropism[8] = {0, 8, 8, 8, 6, 3, 0, 0};
constexpr int kRookTropism[8] = {0, 11, 10, 8, 6, 3, 0, 0};
constexpr int kQueenTropism[8] = {0, 24, 16, 8, 3, 1, 0, 0};

// Ranks counted from the colour's own back rank: a Black piece on rank index 6 gives 1, the same
// as a White piece on rank index 1.
inline int own_rank(int colour, int sq) { return colour == kWhite ? rank_of(sq) : 7 - rank_of(sq); }
inline int table(const int (&t)[8][8], int colour, int sq) { return t[own_rank(colour, sq)][file_of(sq)]; }
inline Bitboard column_bits(int sq) { return 0x0101010101010101ULL << column_of(sq); }
inline int sq_at(const char* name) { return make_square(name[0] - 'a', name[1] - '1'); }

bool has(const Board& b, int colour, int type, const char* square) {
  return (b.pieces[colour][type] & bit(sq_at(square))) != 0;
}

// Unstoppable passers of `us` while the other side has only king and pawns;
// 700 for the first one found, from us's view.
int unstoppable(const Board& b, const PawnEntry& pe, int us) {
  const int them = us ^ 1;
  // Any enemy piece besides pawns and king rules the race out, so nothing is scored.
  if (b.pieces[them][0] & ~(b.pieces[them][kPawn] | b.pieces[them][kKing])) return 0;
  const Bitboard own = b.pieces[us][kPawn], enemy = b.pieces[them][kPawn];
  const int forward = us == kWhite ? 8 : -8;
  for (int c = 0; c < 8; ++c) {
    const Bitboard on = own & (0x0101010101010101ULL << c);
    if (!on) continue;
    // The most advanced own pawn on this file; the ones behind it are blocked by it.
    const int p = us == kWhite ? highest_square(on) : lowest_square(on);
    const int rank = own_rank(us, p);
    bool clear = true;
    // Every square up to the board edge must be empty, the promotion square included, so a pawn
    // blocked by any piece never counts.
    for (int s = p + forward; s >= 0 && s < 64; s += forward) clear &= b.squares[s] == 0;
    if (!clear) continue;
    const bool passed = (pe.passed[us] >> c) & 1;
    bool qualifies;
    if (passed) {
      // Not while the enemy to move can take an own pawn ahead on a
      // neighbouring file.
      bool exposed = false;
      for (int n = c - 1; n <= c + 1; n += 2) {
        if (n < 0 || n > 7) continue;
        for (Bitboard q = own & (0x0101010101010101ULL << n); q;) {
          const int s = pop_lowest(q);
          if (own_rank(us, s) > rank && (kAttacks.pawn[us][s] & enemy)) exposed = true;
        }
      }
      // A passed pawn qualifies unless an exposed neighbour was found and the enemy is to move.
      qualifies = !(exposed && b.side == them);
    } else {
      // A pawn not marked passed counts only when it attacks an enemy pawn and its own side is to
      // move.
      qualifies = (kAttacks.pawn[us][p] & enemy) && b.side == us;
    }
    if (!qualifies) continue;
    // Steps to promotion; a pawn on rank index 1 gets 5, not 6, because of the double step. A
    // White pawn on rank index 4 needs 3.
    const int n = rank == 1 ? 5 : 7 - rank;
    const int target = p + n * forward;
    // The enemy king's distance to the promotion square, one less when it moves first. With that
    // pawn and a king five steps from the target, d is 5 with White to move and 4 with Black to
    // move; 3 is below both, so 700 is returned.
    const int d = distance(b.king_square(them), target) - (b.side == them ? 1 : 0);
    // The first qualifying file ends the loop, so two runners score the same 700 as one.
    if (n < d) return 700;
  }
  return 0;
}

// Endgame and pattern terms, White's view.
int pattern_terms(const Board& b, const PawnEntry& pe, int phase) {
  int score = unstoppable(b, pe, kWhite) - unstoppable(b, pe, kBlack);
  // In a pure pawn ending (phase 0) with pawns on both sides and no isolated or doubled pawns
  // anywhere, each extra pawn is worth another 100.
  if (phase == 0 && pe.count[kWhite] && pe.count[kBlack] && !(pe.isolated[0] | pe.isolated[1]) &&
      !(pe.doubled[0] | pe.doubled[1]))
    score += (pe.count[kWhite] - pe.count[kBlack]) * 100;
  // A bishop on a7 or h7 behind pawns on b6 and c7 (g6 and f7), and the mirrored Black cases,
  // costs its side 200.
  if (has(b, kWhite, kBishop, "a7") && has(b, kBlack, kPawn, "b6") && has(b, kBlack, kPawn, "c7")) score -= 200;
  if (has(b, kWhite, kBishop, "h7") && has(b, kBlack, kPawn, "g6") && has(b, kBlack, kPawn, "f7")) score -= 200;
  if (has(b, kBlack, kBishop, "a2") && has(b, kWhite, kPawn, "b3") && has(b, kWhite, kPawn, "c2")) score += 200;
  if (has(b, kBlack, kBishop, "h2") && has(b, kWhite, kPawn, "g3") && has(b, kWhite, kPawn, "f2")) score += 200;
  // True when the king is on either of the first two squares and a rook of its colour is on any of
  // the last three; a White king on g1 with a rook on h1 costs White 50.
  auto shut_in = [&](int colour, const char* k1, const char* k2, const char* r1, const char* r2, const char* r3) {
    return (has(b, colour, kKing, k1) || has(b, colour, kKing, k2)) &&
           (has(b, colour, kRook, r1) || has(b, colour, kRook, r2) || has(b, colour, kRook, r3));
  };
  if (shut_in(kWhite, "b1", "c1", "a1", "a2", "b1")) score -= 50;
  if (shut_in(kWhite, "f1", "g1", "g1", "h1", "h2")) score -= 50;
  if (shut_in(kBlack, "b8", "c8", "a8", "a7", "b8")) score += 50;
  if (shut_in(kBlack, "f8", "g8", "g8", "h8", "h7")) score += 50;
  return score;
}

// Shield value of a file for `side`: its own pawn nearest its back rank, and
// the enemy pawn nearest the enemy's back rank.
int shield(const Board& b, int side, int file) {
  const Bitboard mask = 0x0101010101010101ULL << (7 - file);
  const Bitboard own = b.pieces[side][kPawn] & mask, enemy = b.pieces[side ^ 1][kPawn] & mask;
  int value;
  if (!own) {
    value = -25;
  } else {
    const int r = own_rank(side, side == kWhite ? lowest_square(own) : highest_square(own));
    // An own pawn on rank index 0 or 1 costs nothing, on index 2 it costs 10, further up 20, and
    // no own pawn on the file costs 25.
    value = r <= 1 ? 0 : r == 2 ? -10 : -20;
  }
  if (enemy) {
    const int r = own_rank(side, side == kWhite ? highest_square(enemy) : lowest_square(enemy));
    // An enemy pawn at rank index 2 of this side's view costs 10 more, at index 3 another 5.
    if (r == 2) value -= 10;
    if (r == 3) value -= 5;
  }
  return value;
}

int king_value(const Board& b, int side, int phase) {
  const int square_value = table(kKingTable, side, b.king_square(side));
  // Below phase 51 only the square table counts; above it king safety is blended by phase/256, so
  // at phase 128 a safety of -40 and a square value of 20 give (-40*128 + 20*128)/256 = -10.
  if (phase < 51) return square_value;
  return (king_safety(b, side) * phase + square_value * (256 - phase)) / 256;
}

int piece_terms(const Board& b, int us) {
  const int them = us ^ 1;
  const int enemy_king = b.king_square(them);
  const Bitboard own_pawns = b.pieces[us][kPawn];
  // Mobility is measured only with at least three pawns on the board in total; with fewer, each
  // bishop takes a flat -30 and each rook a flat -21.
  const bool pawns_on_board = count_bits(b.pieces[kWhite][kPawn] | b.pieces[kBlack][kPawn]) >= 3;
  int score = 0;
  for (Bitboard p = b.pieces[us][kKnight]; p;) {
    const int sq = pop_lowest(p);
    score += table(kKnightTable, us, sq) + kKnightTropism[distance(sq, enemy_king)];
  }
  for (Bitboard p = b.pieces[us][kBishop]; p;) {
    const int sq = pop_lowest(p);
    score += table(kBishopTable, us, sq) + kBishopTropism[distance(sq, enemy_king)];
    // Reached squares not holding an own pawn, six counting as neutral: nine give +15, three give
    // -15.
    score += pawns_on_board ? 5 * (count_bits(b.diagonal_attacks(sq) & ~own_pawns) - 6) : 5 * -6;
  }
  for (Bitboard p = b.pieces[us][kRook]; p;) {
    const int sq = pop_lowest(p);
    score += kRookTropism[distance(sq, enemy_king)];
    score += pawns_on_board ? 3 * (count_bits(b.straight_attacks(sq) & ~own_pawns) - 7) : 3 * -7;
    if (!(own_pawns & column_bits(sq))) {
      const int gap = std::abs(file_of(sq) - file_of(enemy_king));
      // A rook on a file without own pawns gets 30 on the enemy king's file, 20 one file away and
      // 10 elsewhere.
      score += gap == 0 ? 30 : gap == 1 ? 20 : 10;
      // Another own rook or queen on the file adds 30; two rooks each see the other, so the pair
      // collects 60.
      if ((b.pieces[us][kRook] | b.pieces[us][kQueen]) & column_bits(sq) & ~bit(sq)) score += 30;
    }
  }
  for (Bitboard p = b.pieces[us][kQueen]; p;) {
    const int sq = pop_lowest(p);
    score += kQueenTropism[distance(sq, enemy_king)];
    if (!(own_pawns & column_bits(sq))) {
      score += 10;
      // Another 10 when the file has no enemy pawns either, 20 in all.
      if (!(b.pieces[them][kPawn] & column_bits(sq))) score += 10;
    }
  }
  return score;
}

// Material balance scaled by the factor of the side ahead, side to move's view.
int scaled(int white_view, const std::uint8_t scale[2], int sign) {
  const int ahead = white_view >= 0 ? kWhite : kBlack;
  // A White lead of 400 with White's scale 8 gives 400*8/16 = 200, then the sign turns it to the
  // side to move.
  return sign * white_view * scale[ahead] / 16;
}

struct KingCache {
  Key key = 0;
  int value[2] = {0, 0};
  bool valid = false;
};
// Shared by evaluate and king_values on the same thread; holds both king values of the last
// position it was filled for.
thread_local KingCache t_king_cache;

}  // namespace

int king_safety(const Board& b, int side) {
  const int them = side ^ 1;
  const int king = b.king_square(side);
  int shelter;
  // An uncastled king gets -10 while any bit of its mask (3 for White, 12 for Black) is set in the
  // castling field, else -20.
  if (!(b.castling & (side == kWhite ? kWhiteCastled : kBlackCastled))) {
    shelter = (b.castling & (side == kWhite ? 3 : 12)) ? -10 : -20;
  } else {
    const int f = file_of(king);
    // A castled king on file index 5 or more (2 or less) is judged by the shields of those three
    // files, the innermost at half weight; on the middle files it gets 0.
    if (f >= 5)
      shelter = shield(b, side, 7) + shield(b, side, 6) + shield(b, side, 5) / 2;
    else if (f <= 2)
      shelter = shield(b, side, 0) + shield(b, side, 1) + shield(b, side, 2) / 2;
    else
      shelter = 0;
  }
  int penalty = 0, attacked = 0, zone = 0;
  const Bitboard diagonal_sliders = b.pieces[them][kBishop] | b.pieces[them][kQueen];
  const Bitboard straight_sliders = b.pieces[them][kRook] | b.pieces[them][kQueen];
  // Each zone square costs the sum of the weights of the enemy piece kinds attacking it times
  // their number, a queen counting as two kinds: a knight and a queen give (8 + 25) * 3 = 99.
  for (Bitboard z = kAttacks.king[king]; z;) {
    const int sq = pop_lowest(z);
    ++zone;
    int sum = 0, kinds = 0;
    if (kAttacks.pawn[side][sq] & b.pieces[them][kPawn]) sum += 2, kinds += 1;
    if (kAttacks.knight[sq] & b.pieces[them][kKnight]) sum += 8, kinds += 1;
    // Lines that hold no enemy slider need no rotated lookup.
    const Bitboard diagonal = kAttacks.diagonal_lines[sq] & diagonal_sliders ? b.diagonal_attacks(sq) : 0;
    const Bitboard straight = kAttacks.straight_lines[sq] & straight_sliders ? b.straight_attacks(sq) : 0;
    if (diagonal & b.pieces[them][kBishop]) sum += 12, kinds += 1;
    if (straight & b.pieces[them][kRook]) sum += 20, kinds += 1;
    if ((diagonal | straight) & b.pieces[them][kQueen]) sum += 25, kinds += 2;
    if (kinds) ++attacked;
    penalty += sum * kinds;
  }
  int safety = shelter - penalty;
  // With eight zone squares, five attacked against three free takes a further 50; four against
  // four does not.
  if (attacked > zone - attacked) safety -= 50;
  return safety;
}

void king_values(const Board& b, int out[2]) {
  KingCache& kings = t_king_cache;
  // The phase comes from the material table as in evaluate, so both return the same values
  // whichever filled the entry first.
  if (!kings.valid || kings.key != b.key) {
    const int phase = g_material_table.probe(b).phase;
    kings.value[kWhite] = king_value(b, kWhite, phase);
    kings.value[kBlack] = king_value(b, kBlack, phase);
    kings.key = b.key;
    kings.valid = true;
  }
  out[kWhite] = kings.value[kWhite];
  out[kBlack] = kings.value[kBlack];
}

int evaluate(const Board& b, int alpha, int beta, int ply, int, EvalInfo* info) {
  const MaterialEntry mat = g_material_table.probe(b);
  SearchStats* const stats = t_search_stats;
  if (stats) {
    ++stats->evaluations;
    if (mat.recogniser || mat.scale[kWhite] != 16 || mat.scale[kBlack] != 16) ++stats->recognised;
  }
  // A clock of 100 or more is a draw before any other term.
  if (b.clock >= 100) return 0;
  int balance = mat.balance;
  // Past 50 the balance fades linearly to zero at 100: a balance of 300 at clock 75 becomes 600 -
  // 75*300/50 = 150.
  if (b.clock > 50) balance = 2 * balance - b.clock * balance / 50;
  // Both scales zero means neither side can win.
  if (mat.scale[kWhite] == 0 && mat.scale[kBlack] == 0) return 0;
  const int sign = b.side == kWhite ? 1 : -1;
  // A recognised ending gets only the recogniser's value added to the faded balance.
  if (mat.recogniser) return sign * (balance + recogniser_value(b, mat.recogniser, ply));
  const bool zero_window = beta == alpha + 1;
  // Lazy exits only in zero-window searches: material more than 1200 outside the window is
  // returned as it stands, unhashed.
  if (zero_window) {
    const int m = scaled(balance, mat.scale, sign);
    if (m - 1200 > beta || m + 1200 < alpha) {
      if (stats) ++stats->lazy_material;
      return m;
    }
  }
  // At NumBeers 10 or more the faded balance alone is returned, unscaled.
  if (g_num_beers.load(std::memory_order_relaxed) >= 10) return sign * balance;

  PawnEntry pawns;
  g_pawn_hash.probe(b, pawns);
  const int pawn_score = pawns.score + pattern_terms(b, pawns, mat.phase);
  std::uint8_t scale[2] = {mat.scale[kWhite], mat.scale[kBlack]};
  // adjust_scales works on a local copy of the material scales.
  adjust_scales(b, scale);
  if (zero_window) {
    const int v = scaled(balance + pawn_score, scale, sign);
    // The second cut uses material plus pawn terms with a margin of 200.
    if (v - 200 > beta || v + 200 < alpha) {
      if (stats) ++stats->lazy_pawns;
      return v;
    }
  }
  int cached;
  // A hit returns a full score stored below, already from the side to move's view; it is consulted
  // only after the lazy cuts.
  if (g_eval_hash.probe(b.key, cached)) return cached;

  KingCache& kings = t_king_cache;
  // Refilled only when the cache holds another position, so king_safety runs once per position per
  // thread.
  if (!kings.valid || kings.key != b.key) {
    kings.value[kWhite] = king_value(b, kWhite, mat.phase);
    kings.value[kBlack] = king_value(b, kBlack, mat.phase);
    kings.key = b.key;
    kings.valid = true;
  }
  if (info) {
    info->king_value[kWhite] = kings.value[kWhite];
    info->king_value[kBlack] = kings.value[kBlack];
  }
  const int score = balance + pawn_score + kings.value[kWhite] - kings.value[kBlack] + piece_terms(b, kWhite) -
                    piece_terms(b, kBlack);
  const int result = sign * score;
  // Stored from the side to move's view, which is what the probe above hands back.
  g_eval_hash.store(b.key, result);
  return result;
}

}  // namespace mq
