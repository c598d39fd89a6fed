// Passed pawns when a king may no longer catch them: which side queens first,
// and by how much, when the pieces are (nearly) off the board.
#include <algorithm>

#include "eval/pawn_masks.h"
#include "eval/pawn_terms.h"
#include "position/board_tables.h"
#include "position/movegen.h"

namespace velmora {
namespace {

// The value of `fastest` while a side has no unstoppable passer; a recorded passer's plies, 2 x
// (steps + blocked), are at most 14.
constexpr int kNoPasserPlies = 18;
constexpr int kQueeningValue = 735;
constexpr int kBaseStep = 50;
constexpr int kMaxPassers = 8;

// A missing king counts as 8 away, farther than any two squares on the board.
int king_distance(int king, int square) { return king == kNoSquare ? 8 : distance(king, square); }

struct Passer {
  int square;
  int queening;
  int steps;
  int blocked;   // 1 when any piece stands ahead on its file
  int plies;     // to promotion, for the race
  bool to_move;  // its side is to move
  bool unstoppable;
};

struct Passers {
  Passer list[kMaxPassers];
  int count = 0;
  int unstoppable = 0;
  int fastest = kNoPasserPlies;
};

// The enemy king stands on an open line to the queening square.
bool king_on_open_line(const Position& pos, int king, int queening) {
  if (king == kNoSquare || king == queening) return false;
  if (kBoardTables.direction[king][queening] == kNoDirection) return false;
  return !(kBoardTables.between[king][queening] & pos.all_pieces());
}

Passers record_passers(const Position& pos, int colour, int sideToMove, Bitboard passed) {
  Passers p;
  const int own_king = pos.king_square[colour];
  const int enemy_king = pos.king_square[1 - colour];
  const Bitboard king_reach = own_king == kNoSquare ? 0 : kBoardTables.king_attacks[own_king];
  while (passed && p.count < kMaxPassers) {
    // White passers are taken from the low squares up and black ones from the high squares down,
    // so each list starts at the colour's own back rank.
    const int square = colour == kWhite ? pop_lowest_square(passed) : 63 - __builtin_clzll(passed);
    if (colour == kBlack) passed &= ~square_bit(square);
    Passer& r = p.list[p.count++];
    r.square = square;
    r.queening = promotion_square(colour, square);
    r.steps = 7 - relative_rank(colour, square);
    r.blocked = (file_ahead(colour, square) & pos.all_pieces()) ? 1 : 0;
    r.to_move = sideToMove == colour;
    const int escort = count_bits(king_reach & file_ahead(colour, square));
    const int s = r.blocked + r.steps;
    const int dq = king_distance(enemy_king, r.queening);
    // Unstoppable when the enemy king is outside the pawn's square, with one step less slack when
    // the pawn's side is not to move. A pawn also counts when it is unblocked and the own king
    // touches every square left on its file. Example: a white pawn on e6, unblocked, white to
    // move, black king on a8: s = 2 and the king's distance to e8 is 4, so the pawn is unstoppable
    // with plies 4.
    r.unstoppable = (r.to_move && dq > s) || (!r.to_move && s + 1 < dq) || (!r.blocked && escort == r.steps);
    r.plies = 2 * s;
    if (r.unstoppable) {
      if (!r.blocked && king_on_open_line(pos, enemy_king, r.queening)) r.plies = 2 * s - 1;
      ++p.unstoppable;
      p.fastest = std::min(p.fastest, r.plies);
    }
  }
  return p;
}

// A rook or queen of `enemy` on the pawn's rank or file, seen through the pawn.
bool heavy_piece_bears_on(const Position& pos, int square, int queening, int enemy) {
  const Bitboard heavy = pos.bitboard(enemy, kRook) | pos.bitboard(enemy, kQueen);
  Occupancy occ = occupancy_of(pos);
  if (rook_attacks(square, occ) & heavy) return true;
  // With the pawn taken out of the occupancy, a rook line from the queening square finds a heavy
  // piece standing behind the pawn on its file.
  occ.toggle(square);
  return (rook_attacks(queening, occ) & heavy) != 0;
}

// The pawn one step from queening, its side to move, walks in.
bool queens_at_once(const Position& pos, const Passer& r, int colour, bool inCheck, const Passers& theirs) {
  const int enemy = 1 - colour;
  if (!r.to_move || r.steps != 1 || inCheck) return false;
  // fastest keeps its start value of 18 when the opponent has no unstoppable passer, so only an
  // opponent's unstoppable passer within three plies stops this.
  if (theirs.count > 0 && theirs.fastest < 4) return false;
  if (pos.board[r.queening] != 0 || attacked_by(enemy, r.queening, pos)) return false;
  return !heavy_piece_bears_on(pos, r.square, r.queening, enemy);
}

// Squares next to a passer and to the square in front of it.
Bitboard neighbourhood(int colour, int square) {
  return (kBoardTables.king_attacks[square] | kBoardTables.king_attacks[square_ahead(colour, square)]) &
         ~square_bit(square);
}

// Whether the race of `r` against the opponent's slower passers is given up:
// one of them is escorted or part of a group the king cannot hold.
bool race_abandoned(const Position& pos, const Passer& r, int colour, const Passers& theirs, Bitboard passed) {
  const int enemy = 1 - colour;
  const int own_king = pos.king_square[colour];
  const int enemy_king = pos.king_square[enemy];
  const int reach = r.steps + (r.to_move ? 0 : 1);
  const Bitboard their_passers = pos.bitboard(enemy, kPawn) & passed;
  const Passer* previous = nullptr;
  // The scan stops at the first of their passers needing more than `reach` steps. A passer
  // abandons the race in three cases. In the first, we have no pieces, the enemy king stands
  // beside its pawn and our king is not nearer its queening square; ties go to us only when we
  // move. In the second, it lies two or more files from the passer scanned before it. In the
  // third, another of their passers stands around it and the enemy king is beside either.
  for (int i = 0; i < theirs.count && theirs.list[i].steps <= reach; ++i) {
    const Passer& o = theirs.list[i];
    const int ours = king_distance(own_king, o.queening);
    const int their = king_distance(enemy_king, o.queening);
    const bool nearer = r.to_move ? ours <= their : ours < their;
    if (pos.piece_count(colour) == 0 && king_distance(enemy_king, o.square) <= 1 && !nearer) return true;
    if (previous && std::abs(file_of(o.square) - file_of(previous->square)) >= 2) return true;
    const Bitboard group = neighbourhood(enemy, o.square) & their_passers;
    if (group && (king_distance(enemy_king, o.square) <= 1 || king_distance(enemy_king, lowest_square(group)) <= 1))
      return true;
    previous = &o;
  }
  return false;
}

int race_value(int v, int base, const Passer& r, const Passers& theirs) {
  // Example with steps 2, so base 635: d = 0 adds 317 and d = 1 adds 105. A d below 0, or an
  // opponent with no unstoppable passer, adds all 635.
  int d = r.plies - theirs.fastest;
  if (d > 1 && r.to_move) d -= 2;
  if (d < 0 && !r.to_move) d += 2;
  if (theirs.unstoppable == 0 || d < 0) return v + base;
  return v + base / (4 * d + 2);
}

int king_margin_value(const Position& pos, int v, int base, const Passer& r, int colour, const Passers& theirs) {
  const int own_king = pos.king_square[colour];
  const int enemy_king = pos.king_square[1 - colour];
  int refined = v;
  if (!r.blocked && king_distance(own_king, r.queening) < king_distance(enemy_king, r.queening) &&
      king_distance(enemy_king, r.square) >= king_distance(own_king, r.square))
    refined += base / 4;
  const int margin = (r.to_move ? 1 : 0) + king_distance(enemy_king, r.square) - king_distance(own_king, r.square);
  if (theirs.count == 0) {
    if (margin >= 0)
      refined += 20;
    else
      refined /= std::min(-margin, 2);
  } else {
    refined += margin >= 0 ? 10 : -10;
  }
  // The maximum keeps the result at least `v`, so the division and the -10 can only take back what
  // this function added.
  return std::max(refined, v);
}

}  // namespace

int passer_race(const Position& pos, int sideToMove, bool inCheck, const PawnHashEntry& entry) {
  Passers passers[2];
  for (int colour = 0; colour < 2; ++colour)
    passers[colour] = record_passers(pos, colour, sideToMove, entry.passed_pawns & pos.bitboard(colour, kPawn));
  int total = 0;
  for (int colour = 0; colour < 2; ++colour) {
    const int enemy = 1 - colour;
    const Passers& theirs = passers[enemy];
    // A fresh flag per colour lets each side earn the connected-far bonus once.
    uint8_t flag = 0;
    for (int i = 0; i < passers[colour].count; ++i) {
      const Passer& r = passers[colour].list[i];
      int value;
      if (queens_at_once(pos, r, colour, inCheck, theirs)) {
        value = kQueeningValue;
      } else {
        value = passer_value(pos, r.square, colour, sideToMove, flag, entry);
        if (pos.piece_count(enemy) == 0) {
          const int base = kQueeningValue - kBaseStep * r.steps;
          // Race terms apply only when the enemy has no pieces. An unstoppable passer races unless
          // the opponent has only stoppable passers and race_abandoned gives up.
          const bool race = r.unstoppable && (theirs.count == 0 || theirs.unstoppable > 0 ||
                                              !race_abandoned(pos, r, colour, theirs, entry.passed_pawns));
          value = race ? race_value(value, base, r, theirs) : king_margin_value(pos, value, base, r, colour, theirs);
        }
      }
      // Values are summed for the side to move and turned to white's view on return. With black to
      // move, a white passer worth 100 adds -100 here and the negation makes it 100.
      total += colour == sideToMove ? value : -value;
    }
  }
  return sideToMove == kWhite ? total : -total;
}

}  // namespace velmora
