/*
 * Lowers the scale factors of pawn endings the side ahead cannot win, 16 meaning full value and 0
 * a draw, each index being a colour. adjust_scales counts both sides' men, then settles king and
 * pawn, and king, bishop and pawn, against a bare king and returns at once. Otherwise it leaves a
 * few listed endings as they are. In all other positions, a side whose pawns stand on one file,
 * with no more than one bishop, goes through one_file_scale. king_pawn_scale measures every square
 * from the pawn side's view, so that rank 7 is always the promotion rank.
 */
#include "core/scale_rules.h"

#include <cstdlib>

namespace mq {
namespace {

struct Point {
  int f, r;  // file 0 = a; rank as the pawn side sees it
};

// A black pawn on e7 gives f 4, r 1: its second rank, like a white pawn on e2.
Point seen_by(int colour, int sq) { return {file_of(sq), colour == kWhite ? rank_of(sq) : 7 - rank_of(sq)}; }
// King moves between the squares: the larger of the file and rank gaps.
int dist(Point a, Point b) { return std::max(std::abs(a.f - b.f), std::abs(a.r - b.r)); }

struct Men {
  int n[7];
  // Nothing but the king.
  bool bare() const { return n[kPawn] + n[kKnight] + n[kBishop] + n[kRook] + n[kQueen] == 0; }
  bool pieces() const { return n[kKnight] + n[kBishop] + n[kRook] + n[kQueen] > 0; }
  // Exact counts, so an extra pawn or piece fails the test.
  bool only(int pawns, int knights, int bishops, int rooks, int queens) const {
    return n[kPawn] == pawns && n[kKnight] == knights && n[kBishop] == bishops && n[kRook] == rooks &&
           n[kQueen] == queens;
  }
};

Men men_of(const Board& b, int colour) {
  Men m{};
  for (int t = kPawn; t <= kQueen; ++t) m.n[t] = count_bits(b.pieces[colour][t]);
  return m;
}

// a1 gives 0 + 0, even, so it is dark; b1 is light.
bool light_square(int sq) { return ((rank_of(sq) + file_of(sq)) & 1) != 0; }

int promotion_square(int colour, int pawn_sq) { return make_square(file_of(pawn_sq), colour == kWhite ? 7 : 0); }

// Side `s` with pawns on one file, no knight, rook or queen and at most one
// bishop, against the king of the other side.
int one_file_scale(const Board& b, int s, int current, bool other_has_piece) {
  const Bitboard pawns = b.pieces[s][kPawn];
  const int any = lowest_square(pawns);
  const int promotion = promotion_square(s, any);
  const int defender = b.king_square(s ^ 1);
  const Bitboard bishops = b.pieces[s][kBishop];
  const int file = file_of(any);
  // Rook file: the defender near the corner holds unless a bishop covers the promotion square.
  if (file == 0 || file == 7) {
    if (distance(defender, promotion) <= 1) {
      if (!bishops) return 0;
      // A bishop on the other colour from the promotion square cannot drive the king out: 0, or 1
      // while the defender still has a piece.
      if (light_square(lowest_square(bishops)) != light_square(promotion)) return other_has_piece ? 1 : 0;
    }
    return current;
  }
  // A centre-file pawn against a bare king keeps the factor.
  if (!other_has_piece) return current;
  // The pawn nearest the own first rank, and the defender in front of it.
  const int rearmost = s == kWhite ? lowest_square(pawns) : highest_square(pawns);
  const bool in_front = file_of(defender) == file &&
                        (s == kWhite ? rank_of(defender) > rank_of(rearmost) : rank_of(defender) < rank_of(rearmost));
  // With a bishop that cannot reach the defender's square colour the ending is scaled to 1; a
  // bishop of that colour keeps the factor.
  if (distance(defender, promotion) <= 1 || in_front) {
    if (!bishops) return 0;
    return light_square(lowest_square(bishops)) != light_square(defender) ? 1 : current;
  }
  return current;
}

}  // namespace

int king_pawn_scale(const Board& b, int s) {
  const Point P = seen_by(s, lowest_square(b.pieces[s][kPawn]));
  const Point K = seen_by(s, b.king_square(s));
  const Point D = seen_by(s, b.king_square(s ^ 1));
  const Point Q{P.f, 7};
  const bool pawn_to_move = b.side == s, defender_to_move = !pawn_to_move;
  int factor = 16;
  // 1. The race: the defender cannot catch the pawn.
  const int m = P.r == 1 ? 5 : 7 - P.r;
  const bool race = m < dist(D, Q) - (defender_to_move ? 1 : 0);
  if (!race) {
    // The defender blocks the pawn: a draw unless the pawn is on its seventh rank and the side to
    // move decides the opposition.
    if (D.f == P.f && D.r == P.r + 1) {  // 2. directly in front
      if (P.r < 6) {
        factor = 0;
      } else {
        const bool k_below_beside = K.r == P.r - 1 && std::abs(K.f - P.f) == 1;
        factor = pawn_to_move ? (k_below_beside ? 0 : 16) : (k_below_beside ? 16 : 0);
      }
    } else if (D.f == P.f && D.r == P.r + 2) {  // 3. two squares in front
      // The defender two squares ahead holds unless the pawn is on the sixth rank, the pawn side
      // is to move and its king stands beside the pawn.
      if (P.r < 5 || defender_to_move)
        factor = 0;
      else
        factor = (K.r == P.r && std::abs(K.f - P.f) == 1) ? 16 : 0;
    } else {  // 4. opposition in front of the king
      const bool beside = K.r == P.r && std::abs(K.f - P.f) == 1;
      const bool above = P.r < 4 && K.r == P.r + 1 && std::abs(K.f - P.f) <= 1;
      // The defender takes the opposition two ranks ahead of the attacking king.
      if (pawn_to_move && D.f == K.f && D.r == K.r + 2 && (beside || above)) factor = 0;
    }
  }
  // 5. Rook pawns.
  if (P.f == 0 || P.f == 7) {
    const int v = dist(K, Q), w = dist(D, Q);
    // True when the defender reaches the corner no later than the attacking king, each counting
    // one move less when it is to move.
    const bool r_holds = (pawn_to_move ? v - 1 : v) >= (defender_to_move ? w - 1 : w);
    if (race && (K.f != P.f || K.r <= P.r)) return factor;
    // A defender on or next to the corner holds a rook pawn.
    if (w <= 1) return 0;
    const int C = std::abs(D.f - P.f);
    if (K.f == P.f) {
      const int pr = P.r == 1 ? 2 : P.r;
      if (K.r <= pr) {
        if (r_holds) return 0;
      } else if (C == 2 && (pr < D.r || D.r >= 5)) {
        return 0;
      }
      return factor;
    }
    const int E = std::abs(K.f - P.f);
    // Kings on one rank: the defender holds unless it is further from the pawn's file.
    if (K.r == D.r) return E < C ? factor : 0;
    if (K.r > D.r && D.r >= P.r) {
      // Attacking king beyond the defender: a draw if the defender reaches the pawn first.
      if (dist(K, P) - (pawn_to_move ? 1 : 0) >= dist(D, P) - (defender_to_move ? 1 : 0)) return 0;
      return factor;
    }
    if (K.r < D.r) {
      if (K.f == D.f) return 0;
      if (E < C - 1) return r_holds ? 0 : factor;
      if (C == E + 1) return (pawn_to_move && E >= 7 - K.r) ? factor : 0;
      if (C < E) return 0;
    }
  }
  return factor;
}

void adjust_scales(const Board& b, std::uint8_t scale[2]) {
  const Men men[2] = {men_of(b, kWhite), men_of(b, kBlack)};
  for (int s = 0; s < 2; ++s) {
    const Men& us = men[s];
    const Men& them = men[s ^ 1];
    // Only endings against a bare king are settled here.
    if (!them.bare()) continue;
    if (us.only(1, 0, 0, 0, 0)) {  // king and pawn against king
      // The lone king cannot win.
      scale[s ^ 1] = 0;
      scale[s] = static_cast<std::uint8_t>(king_pawn_scale(b, s));
      return;
    }
    if (us.only(1, 0, 1, 0, 0)) {  // king, bishop and pawn against king
      scale[s ^ 1] = 0;
      const int pawn = lowest_square(b.pieces[s][kPawn]);
      const int promotion = promotion_square(s, pawn);
      const bool rook_file = file_of(pawn) == 0 || file_of(pawn) == 7;
      const bool wrong_bishop = light_square(lowest_square(b.pieces[s][kBishop])) != light_square(promotion);
      // Rook pawn, defender at the corner and a bishop on the other colour: 0; else 16.
      scale[s] = (rook_file && distance(b.king_square(s ^ 1), promotion) <= 1 && wrong_bishop) ? 0 : 16;
      return;
    }
  }
  // Endings that keep their factors.
  for (int s = 0; s < 2; ++s) {
    const Men& a = men[s];
    const Men& o = men[s ^ 1];
    const bool lone_pawn = o.only(1, 0, 0, 0, 0);
    if (lone_pawn && (a.only(0, 0, 0, 1, 0) || a.only(0, 0, 1, 0, 0) || a.only(0, 1, 0, 0, 0) || a.only(0, 0, 0, 0, 1)))
      return;
    if (a.only(1, 1, 0, 0, 0) && o.bare()) return;
    if (a.only(1, 0, 0, 1, 0) && o.only(0, 0, 0, 1, 0)) return;
    if (a.only(1, 0, 1, 0, 0) && o.only(0, 0, 1, 0, 0)) return;
  }
  for (int s = 0; s < 2; ++s) {
    const Men& us = men[s];
    const Bitboard pawns = b.pieces[s][kPawn];
    if (!pawns || us.n[kKnight] || us.n[kRook] || us.n[kQueen] || us.n[kBishop] > 1) continue;
    // The low column mask, shifted to the column of the lowest pawn.
    const Bitboard file = 0x0101010101010101ULL << column_of(lowest_square(pawns));
    // A pawn off that column means the pawns span several files.
    if (pawns & ~file) continue;
    scale[s] = static_cast<std::uint8_t>(one_file_scale(b, s, scale[s], men[s ^ 1].pieces()));
  }
}

}  // namespace mq
