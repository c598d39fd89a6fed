#include "search/search.h"

#include <emmintrin.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "board/attacks.h"
#include "search/control.h"
#include "search/evaluate.h"
#include "search/hash_table.h"
#include "search/score.h"

namespace glimmerock {
namespace {

constexpr int kDone = INT_MIN;  // order value of a move searched or dropped
constexpr int kHashMoveOrder = 32767;  // above every score: the table's move goes first

// Mate scores lose one point per ply on the way up, so bounds passed down
// gain one.
int toward_zero(int score) { return score - score / kMateBound; }
int away_from_zero(int bound) {
  return bound > kMateBound ? bound + 1 : bound < -kMateBound ? bound - 1 : bound;
}

// Whether the position after a move (key) stood on the board earlier since
// the last irreversible move. Only even distances can repeat: the key holds
// the side to move.
inline bool repeats(const PlyRecord& r, uint64_t key) {
  if (r.halfmove < 3) return false;
  int child = history_index(r) + 1;
  int limit = std::min(r.halfmove + 1, kHistorySize - 1);
  for (int back = 4; back <= limit; back += 2)
    if (g_key_history[(child - back) & (kHistorySize - 1)] == key) return true;
  return false;
}

bool endgame_material(const PlyRecord& r) {
  for (int ci = 0; ci < 2; ++ci) {
    uint32_t word = r.counts[ci];
    if ((word >> 4 & 15) < 2 || !(word & ~0xFFu)) return false;
  }
  return true;
}

void store(uint64_t key, int score, int draft, int bound, Move move, bool with_move, int progress) {
  hash_store(key, score, draft, bound, move, with_move, progress, g_stack[0].progress);
}

// The time rules checked at the end of deeper nodes.
void check_time(int ply, int result) {
  SearchControl& c = g_control;
  uint32_t t = elapsed_ms();
  if (int64_t(t) > c.budget ||
      (c.best_score >= c.expected_score && int64_t(t) > 2 * int64_t(c.allotment) && !(c.flags & kRootMoveDone)) ||
      (c.saves_time && c.second_mode && ply == 0 && c.second_score < -kMateBound && result > -kMateBound))
    c.flags |= kStop;
}

// Whether a move out of check can help against a single checker: taking it
// or stepping between it and the king.
int evasion_bonus(const PlyRecord& r, int checker, int to) {
  if (to == checker) return 1024;
  if (!is_slider(type_of(r.board[checker]))) return -1;
  int king = r.king[colour_index(r.side)];
  int t = dense(to), ci = colour_index(-r.side);
  const uint8_t* list = r.attackers[ci][t];
  bool attacked = std::find(list, list + r.attack_count[ci][t], checker) != list + r.attack_count[ci][t];
  return attacked && ray_step(checker, to) == ray_step(checker, king) ? 0 : -1;
}

// The index of the highest order value, the latest of equals, or -1 when
// every move is done; four values at a time (order is padded with kDone to
// whole rows of four).
int pick_move(const int* order, int n) {
  int rows = (n + 3) / 4;
  __m128i best = _mm_set1_epi32(kDone);
  for (int i = 0; i < rows; ++i) {
    __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(order + 4 * i));
    __m128i greater = _mm_cmpgt_epi32(v, best);
    best = _mm_or_si128(_mm_and_si128(greater, v), _mm_andnot_si128(greater, best));
  }
  alignas(16) int lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), best);
  int top = std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]));
  if (top == kDone) return -1;
  __m128i wanted = _mm_set1_epi32(top);
  for (int i = rows - 1;; --i) {
    __m128i v = _mm_load_si128(reinterpret_cast<const __m128i*>(order + 4 * i));
    int hits = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(v, wanted)));
    if (hits) return 4 * i + 31 - __builtin_clz(unsigned(hits));
  }
}

}  // namespace

int search(int ply, int depth, int alpha, int margin, bool principal, Move& slot, int extended, int beta) {
  const PlyRecord& r = g_stack[ply];
  SearchControl& c = g_control;
  int side = r.side;
  // Step 1. The stack's end: the static score.
  if (ply >= kStackSize - 2) return evaluate(ply, side);
  int result = depth > 0 ? -kInfinity : alpha;

  // Step 2. Internal iterative deepening when the table knows nothing here.
  if (depth > 1 && !hash_probe(r.key)) {
    search(ply, depth == 2 ? 1 : depth - 2, alpha, margin, principal, slot, extended, beta);
    if (unwinding()) return result;
  }
  Move hash_move = slot;
  slot = 0;
  if (ply > c.seldepth) c.seldepth = ply;

  // Step 3. Move generation (at depth 0 captures and promotions only); the
  // input poll and the node limit every 256 nodes.
  Move moves[kMaxMoves];
  alignas(16) int order[kMaxMoves + 4];
  int n = generate_moves(ply, depth, margin, moves);
  for (int i = n; i < n + 4; ++i) order[i] = kDone;  // whole rows for the pick below
  if (n > 0 && (++c.nodes & 255) == 0) {
    if (c.poll) c.poll();
    if (c.node_limit && c.nodes >= c.node_limit) c.flags |= kStop;
  }

  // Step 4. Check: a single checker limits the evasions worth trying.
  bool checked = in_check(r, side);
  int king = r.king[colour_index(side)];
  int checkers = checked ? attacks_on(r, -side, king) : 0;
  int checker = checkers == 1 ? r.attackers[colour_index(-side)][dense(king)][0] : -1;
  Move best = 0;
  bool had_move = false;  // scored, dropped on a stored bound, or searched
  int candidates = 0;

  // Step 5. Scoring a move: the second-best root move, the best move, a
  // cutoff stored in the table, the new best root move reported.
  auto update = [&](Move m, int a) {
    if (ply == 0 && c.second_mode && best && (c.second_score < a || !c.second_move) && m != best) {
      if (a > result) {
        c.second_move = best;
        c.second_score = result;
      } else {
        c.second_move = m;
        c.second_score = a;
      }
    }
    bool improved = a > result;
    if (improved) {
      result = a;
      best = m;
      slot = m;
      if (a >= beta) store(r.key, -a, depth - extended, kBoundAtMost, m, true, r.progress);
    }
    if (ply == 0 && ((improved && (c.flags & kRootMoveDone)) || (m == c.best_move && a < c.best_score))) {
      if (best != c.best_move) c.change_iteration = c.iteration;
      c.best_move = best;
      c.best_score = result;
      report_new_best();
    }
    return result >= beta;
  };

  // Every child's slot is read below, last move first: start all the
  // loads at once, in the order they will be needed.
  // Step 6. Ordering: repetitions score 0, captures by victim, the table's
  // move first; children known to the table score or drop at once.
  uint64_t keys[kMaxMoves];
  for (int i = n - 1; i >= 0; --i) {
    keys[i] = key_after(r, moves[i]);
    hash_prefetch(keys[i]);
  }
  for (int i = n - 1; i >= 0; --i) {
    Move m = moves[i];
    int from = move_from(m), to = move_to(m);
    int mover = type_of(r.board[from]);
    order[i] = kDone;
    uint64_t key = keys[i];
    if (repeats(r, key)) {
      had_move = true;
      if (ply == 0 && m == c.best_move) c.flags |= kRootMoveDone;
      if (update(m, 0)) return result;
      continue;
    }
    int value = -kMateBound + kPieceValue[type_of(r.board[to])] + kPieceValue[move_promotion(m)];
    if (checked && r.ep_file == kNoEnPassant && mover != kKing) {
      int bonus = checkers > 1 ? -1 : evasion_bonus(r, checker, to);
      if (bonus < 0) continue;
      value += bonus;
    }
    ++candidates;
    if (attacks_on(r, -side, from)) value += kPieceValue[mover] / 32;
    if (attacks_on(r, -side, to)) value -= kPieceValue[mover] / 2;
    if (m == hash_move) value = kHashMoveOrder;
    order[i] = value;
    const HashSlot* h = hash_probe(key);
    if (!h || !(h->draft + 1 >= depth || (h->bound != kBoundAtMost && h->score > kMateBound))) continue;
    int s = toward_zero(h->score);
    if (h->bound != kBoundAtMost) {
      had_move = true;
      if (update(m, s)) return result;
    }
    if (h->bound != kBoundAtLeast && ((result >= s && (ply > 0 || c.second_score >= s)) || alpha >= s)) {
      had_move = true;
      order[i] = kDone;
    } else if (h->bound != kBoundAtMost) {
      order[i] = s;
    }
  }

  // Step 7. Null move.
  if (c.reduce >= 1 && depth > 2 && beta < kMateBound && margin != kNullMoveMarker && n > 12 && !checked && ply > 0) {
    PlyRecord& pass = g_stack[ply + 1];
    pass = r;
    pass.side = int8_t(-side);
    pass.key ^= side_key() ^ en_passant_key(r.ep_file);
    pass.ep_file = kNoEnPassant;
    pass.halfmove = 0;
    if (side < 0) pass.fullmove++;  // keeps the key history's index moving forward
    g_key_history[history_index(pass)] = pass.key;
    Move none = 0;
    int v = -search(ply + 1, std::max(depth - 3, 1), -beta, kNullMoveMarker, false, none, 0, 1 - beta);
    if (unwinding()) return result;
    if (v >= beta && v < kMateBound) return v;
  }

  // Step 8. Move loop, best order value first.
  int tried = 0;
  for (;;) {
    int pick = pick_move(order, n);
    if (pick < 0) break;
    Move m = moves[pick];
    int value = order[pick];
    order[pick] = kDone;
    int from = move_from(m), to = move_to(m);
    int mover = type_of(r.board[from]);
    int victim = type_of(r.board[to]);
    bool capture = victim || (mover == kPawn && file_of(from) != file_of(to));
    make_move(ply, m);
    const PlyRecord& child = g_stack[ply + 1];
    if (in_check(child, side)) continue;
    had_move = true;
    ++tried;
    if (ply == 0 && c.nodes > 65535) report_current_move(m, tried);

    int w = 0;
    if (child.halfmove < 100) {
      // Step 9. Extensions: check, a single candidate, principal evasions and
      // recaptures.
      bool gives_check = in_check(child, -side);
      int l = depth > 0 ? depth - 1 : 0, e = 0;
      if (gives_check && (c.extend >= 2 || l == 0)) {
        e = 1;
      } else if (c.extend >= 1 && depth > 0 && candidates == 1) {
        e = 1;
      } else if (c.extend >= 4 && principal && checked && (alpha >= result || m == hash_move)) {
        e = 1;
      } else if (c.extend >= 3 && principal && ply > 0) {
        // A recapture of what the opponent's last move took.
        int before = g_stack[ply - 1].board[to];
        int gain = kPieceValue[victim] - (attacks_on(r, -side, to) ? kPieceValue[mover] : 0);
        if (before * side >= 0 && gain > kPieceValue[type_of(before)]) e = 1;
      }
      if (e) l = depth;

      // Step 10. At the horizon: stand pat on the static score, or a capture
      // margin in endgames.
      int child_alpha = -beta, child_margin = -kMateBound;
      if (l == 0) {
        int static_score = evaluate(ply + 1, side);
        if (gives_check) l = 1;
        if (static_score < beta) {
          if (static_score > result && static_score > alpha) {
            child_alpha = -static_score;  // the reply may decline to recapture
          } else {
            result = std::max(result, std::min(alpha, static_score));
            if (l == 0) {
              store(child.key, static_score, 0, kBoundAtMost, 0, false, child.progress);
              continue;
            }
          }
        } else if (endgame_material(child)) {
          child_margin = static_score - beta - 128;
        }
      }
      // Step 11. Depth capped by the mate already found; the child's window.
      int floor = std::max(alpha, result);
      if (floor >= kMateReach) break;
      l = std::min(l, kMateReach - floor);
      int child_beta = ply == 0 && c.second_mode ? -c.second_score : -floor;
      Move child_slot = 0;
      if (const HashSlot* h = hash_probe(child.key)) child_slot = h->move;
      child_alpha = away_from_zero(child_alpha);
      child_beta = away_from_zero(child_beta);

      // Step 12. Reduced probe of a late quiet move: dropped unless it beats the floor.
      if (c.reduce == 2 && l > 1 && value < floor && result > -kMateBound && !checked && !capture &&
          (!principal || (e == 0 && (n > 20 || mover != kPawn)))) {
        Move probe_slot = child_slot;
        int v = -search(ply + 1, l - 1, away_from_zero(-floor - 1), child_margin, false, probe_slot, e,
                        away_from_zero(-floor));
        if (unwinding()) return result;
        if (toward_zero(v) <= floor) continue;
      }
      // Step 13. The full search of the move.
      bool child_principal = ply == 0 || (principal && m == hash_move);
      w = -search(ply + 1, l, child_alpha, child_margin, child_principal, child_slot, e, child_beta);
      if (unwinding()) return result;
      if (ply == 0) c.flags |= kRootMoveDone;
      w = toward_zero(w);
    }
    if (update(m, w)) return result;
    if (ply == 0 && m != c.best_move && int64_t(elapsed_ms()) > c.allotment) c.flags |= kStop;
  }

  // Step 14. Mate or stalemate, the bound stored, the time checked.
  if (depth > 0 && !had_move) result = checked ? -kMateScore : 0;
  if (result == -kInfinity) result = alpha;  // every move fell below a stored bound
  int bound = -2;
  if (alpha < result && (std::abs(result) < kMateBound || std::abs(result) + depth >= kMateReach))
    bound = kBoundExact;
  else if (alpha < result)
    bound = result > 0 ? kBoundAtMost : kBoundAtLeast;
  else if (result < kMateBound)
    bound = kBoundAtLeast;
  if (bound != -2) store(r.key, -result, depth - extended, bound, best, true, r.progress);
  if (depth > 3) check_time(ply, result);
  return result;
}

}  // namespace glimmerock
