/*
 * Solves king and pawn against king by repeated sweeps: a position is marked won when White, to
 * move, has a move into a won position, or when Black, to move, has only moves into won positions
 * or is mated. The walk then rebuilds each valid position as a board through FEN, generates its
 * legal moves, maps them back into the table's frame and counts the moves whose result equals the
 * position's. A position with exactly one such move is written as an EPD line with that move as
 * the solution.
 */
#include "core/kpk.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/board.h"
#include "core/move_gen.h"
#include "core/notation.h"

namespace mq {

namespace {

// Squares here: a1 = 0 … h8 = 63; the pawn is White's (a Black pawn's
// positions are mirrored into this frame).
int kpk_file(int sq) { return sq & 7; }
int kpk_rank(int sq) { return sq >> 3; }
// Squares that touch or coincide; used for the kings' contact rule and for squares a king covers.
bool near(int a, int b) { return std::abs(kpk_file(a) - kpk_file(b)) <= 1 && std::abs(kpk_rank(a) - kpk_rank(b)) <= 1; }

int king_steps(int sq, int to[8]) {
  int n = 0;
  for (int df = -1; df <= 1; ++df)
    for (int dr = -1; dr <= 1; ++dr) {
      const int f = kpk_file(sq) + df, r = kpk_rank(sq) + dr;
      if ((df || dr) && f >= 0 && f < 8 && r >= 0 && r < 8) to[n++] = r * 8 + f;
    }
  return n;
}

bool pawn_attacks(int pawn, int sq) { return kpk_rank(sq) == kpk_rank(pawn) + 1 && std::abs(kpk_file(sq) - kpk_file(pawn)) == 1; }

// White wins (1) or not (0) for [side][wk][bk][pawn]; pawn squares a2..h7.
class KpkTable {
 public:
  // 2 × 64^3 bytes, one per side to move, White king, Black king and pawn square, all starting as
  // not won.
  KpkTable() : win_(2 * 64 * 64 * 64, 0) { solve(); }
  bool valid(int side, int wk, int bk, int p) const {
    // Invalid: shared squares, touching kings, a pawn on the first or last rank, or White to move
    // while the pawn attacks the Black king.
    if (wk == bk || wk == p || bk == p || near(wk, bk) || kpk_rank(p) < 1 || kpk_rank(p) > 6) return false;
    return !(side == 0 && pawn_attacks(p, bk));  // Black, not to move, is not in check
  }
  bool wins(int side, int wk, int bk, int p) const { return win_[index(side, wk, bk, p)] != 0; }
  // After promoting on `to`, Black to move: the queen wins unless Black
  // takes it or is stalemated (the kings do not block the queen's lines here;
  // a rare blocked line only costs a position of the walk).
  static bool promotion_wins(int wk, int bk, int to) {
    // Black takes the queen when it stands next to the Black king and the White king does not
    // guard it.
    if (near(bk, to) && !near(wk, to)) return false;
    auto queen_hits = [to](int s) {
      return s != to && (kpk_file(s) == kpk_file(to) || kpk_rank(s) == kpk_rank(to) ||
                         std::abs(kpk_file(s) - kpk_file(to)) == std::abs(kpk_rank(s) - kpk_rank(to)));
    };
    int steps[8];
    const int n = king_steps(bk, steps);
    for (int i = 0; i < n; ++i)
      if (!near(steps[i], wk) && !queen_hits(steps[i])) return true;
    return queen_hits(bk);  // no move: mate, else stalemate
  }

 private:
  static int index(int side, int wk, int bk, int p) { return ((side * 64 + wk) * 64 + bk) * 64 + p; }
  bool white_wins_now(int wk, int bk, int p) const {
    int steps[8];
    const int n = king_steps(wk, steps);
    for (int i = 0; i < n; ++i)
      if (steps[i] != p && !near(steps[i], bk) && wins(1, steps[i], bk, p)) return true;
    const int up = p + 8;
    // A blocked pawn cannot advance, leaving only the king moves tried above.
    if (up == wk || up == bk) return false;
    // Reaching the last rank wins only if promotion_wins accepts Black's replies to the new queen.
    if (kpk_rank(up) == 7) return promotion_wins(wk, bk, up);
    if (wins(1, wk, bk, up)) return true;
    const int two = p + 16;
    return kpk_rank(p) == 1 && two != wk && two != bk && wins(1, wk, bk, two);
  }
  bool black_loses_now(int wk, int bk, int p) const {
    int steps[8];
    const int n = king_steps(bk, steps);
    int moves = 0;
    for (int i = 0; i < n; ++i) {
      const int s = steps[i];
      if (near(s, wk) || pawn_attacks(p, s)) continue;
      ++moves;
      // A step onto the pawn's square not guarded by the White king captures it, which is not a
      // win.
      if (s == p) return false;  // the pawn is taken
      if (!wins(0, wk, s, p)) return false;
    }
    return moves > 0 || pawn_attacks(p, bk);  // no move: mate or stalemate
  }
  void solve() {
    // Wins marked in one sweep feed the next; positions still unmarked after a sweep that changes
    // nothing are not wins.
    for (bool changed = true; changed;) {
      changed = false;
      for (int side = 0; side < 2; ++side)
        for (int wk = 0; wk < 64; ++wk)
          for (int bk = 0; bk < 64; ++bk)
            for (int p = 8; p < 56; ++p) {
              if (!valid(side, wk, bk, p) || wins(side, wk, bk, p)) continue;
              if (side == 0 ? white_wins_now(wk, bk, p) : black_loses_now(wk, bk, p)) {
                win_[index(side, wk, bk, p)] = 1;
                changed = true;
              }
            }
    }
  }
  std::vector<std::uint8_t> win_;
};

char piece_at(int sq, int wk, int bk, int p, bool black_pawn) {
  if (sq == wk) return black_pawn ? 'k' : 'K';
  if (sq == bk) return black_pawn ? 'K' : 'k';
  if (sq == p) return black_pawn ? 'p' : 'P';
  return 0;
}

// The position in FEN; with a Black pawn the frame is mirrored back.
std::string fen_of(int side, int wk, int bk, int p, bool black_pawn) {
  std::string fen;
  for (int row = 7; row >= 0; --row) {
    const int rank = black_pawn ? 7 - row : row;
    int empty = 0;
    for (int f = 0; f < 8; ++f) {
      const char c = piece_at(rank * 8 + f, wk, bk, p, black_pawn);
      if (!c) {
        ++empty;
        continue;
      }
      if (empty) fen += static_cast<char>('0' + empty);
      empty = 0;
      fen += c;
    }
    if (empty) fen += static_cast<char>('0' + empty);
    if (row) fen += '/';
  }
  // With a Black pawn the colours swap, so the pawn's side (side 0) becomes Black to move.
  const bool white_to_move = (side == 0) != black_pawn;
  return fen + (white_to_move ? " w - - 0 1" : " b - - 0 1");
}

// A square of the engine's board in this frame.
int frame_square(int engine_sq, bool black_pawn) {
  // The engine's file numbers run opposite to this frame's: engine square 0 becomes frame square
  // 7.
  const int file = 7 - (engine_sq & 7), rank = engine_sq >> 3;
  return (black_pawn ? 7 - rank : rank) * 8 + file;
}

}  // namespace

void write_kpk_positions(const std::function<void(const std::string&)>& out) {
  // Built once, on the first call, when the sweeps over its 524288 entries run.
  static const KpkTable table;
  int number = 0;
  for (bool black_pawn : {false, true})
    for (int side = 0; side < 2; ++side)
      for (int p : {8, 15, 16, 23, 24, 31, 32, 39, 40, 47, 48, 55})
        for (int wk = 0; wk < 64; ++wk)
          for (int bk = 0; bk < 64; ++bk) {
            if (!table.valid(side, wk, bk, p)) continue;
            const std::string fen = fen_of(side, wk, bk, p, black_pawn);
            Board b = start_position();
            // A FEN the board rejects gives no line.
            if (!set_from_fen(b, fen).ok) continue;
            const bool result = table.wins(side, wk, bk, p);
            MoveList legal;
            generate_legal(b, legal);
            int kept = 0;
            BitMove only = kNoMove;
            for (int i = 0; i < legal.count; ++i) {
              const BitMove m = legal.moves[i];
              const int from = frame_square(move_from(m), black_pawn), to = frame_square(move_to(m), black_pawn);
              bool after;
              if (side == 0) {  // the pawn's side moves
                // Only a queen promotion can keep a win; any other promotion is scored as not
                // winning.
                if (from == p) after = kpk_rank(to) == 7 ? (move_promotion(m) == kQueen && KpkTable::promotion_wins(wk, bk, to))
                                                        : table.wins(1, wk, bk, to);
                else after = table.wins(1, to, bk, p);
              } else {
                // Black taking the pawn never leads to a win.
                after = to != p && table.wins(0, wk, to, p);
              }
              // Only the last matching move is remembered, and it is used only when it is the
              // single one.
              if (after == result) {
                ++kept;
                only = m;
              }
            }
            // number counts written lines only, so the ids run without gaps.
            if (kept == 1)
              out(to_fen(b, 1) + " bm " + san_text(b, only) + " id \"KPK." + std::to_string(number++) + "\"");
          }
}

}  // namespace mq
