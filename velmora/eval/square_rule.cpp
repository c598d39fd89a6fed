/*
 * Builds at compile time a table that, for each pawn colour and each square of the defending king,
 * holds the pawn squares from which the pawn reaches its queening square first. The two accessors
 * read that table. unstoppable checks a set of passers against the opposing king, assuming the
 * pawn's side is to move.
 */
#include "eval/square_rule.h"


#include "eval/board_geometry.h"

namespace velmora {
namespace {

struct SquareRuleSets {
  // [colour][king square][0: pawn's side to move, 1: other side to move]
  Bitboard sets[2][64][2];
};

constexpr SquareRuleSets build_square_rule_sets() {
  SquareRuleSets t{};
  for (int colour = 0; colour < 2; ++colour)
    for (int king = 0; king < 64; ++king)
      for (int pawn = 8; pawn < 56; ++pawn) {  // pawns never stand on the first or last rank
        const int queening = make_square(file_of(pawn), colour == kWhite ? 7 : 0);
        const int pawn_steps = distance(pawn, queening);
        const int king_steps = distance(king, queening);
        // For example, with pawn_steps 3 and king_steps 4, the test 3 + 1 <= 4 puts the pawn in
        // the pawn-to-move set, but 3 + 2 > 4 keeps it out of the other-to-move set.
        if (pawn_steps + 1 <= king_steps) t.sets[colour][king][0] |= square_bit(pawn);
        if (pawn_steps + 2 <= king_steps) t.sets[colour][king][1] |= square_bit(pawn);
      }
  return t;
}

constexpr SquareRuleSets kSquareRule = build_square_rule_sets();

}  // namespace

Bitboard square_rule_pawn_to_move(int colour, int kingSquare) { return kSquareRule.sets[colour][kingSquare][0]; }
Bitboard square_rule_other_to_move(int colour, int kingSquare) { return kSquareRule.sets[colour][kingSquare][1]; }

bool unstoppable(const Position& pos, int colour, Bitboard passers) {
  const int king = pos.king_square[1 - colour];
  // With no opposing king on the board, any passer at all counts as unstoppable.
  if (king == kNoSquare) return passers != 0;
  return (passers & square_rule_pawn_to_move(colour, king)) != 0;
}

}  // namespace velmora
