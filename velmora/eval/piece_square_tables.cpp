/*
 * Builds the evaluation's piece-square tables from the board diagrams for a given root side, plus
 * a copy of their opening and endgame halves as PieceSquareSums. build_tables fills every square
 * for both sides by mirroring, adds a seventh-rank bonus for rooks and queens on top of the base
 * values, and then overwrites some knight squares for the root side. Both globals are
 * constant-initialized for white at load, and rebuild_piece_square_tables replaces them together
 * so the sums stay a copy of the tables. Rows the builder never writes, such as "no piece" and
 * pawn in the opening and endgame arrays, stay zero from value-initialization.
 */
#include "eval/piece_square_tables.h"

#include <initializer_list>

#include "position/board_types.h"
#include "position/piece_square_sums.h"

namespace velmora {
namespace {

// Base tables as board diagrams: row 0 is rank 8, column 0 the a-file. A white
// piece on a square reads the diagram at that square, a black piece at the
// vertically mirrored square.
using Diagram = int32_t[8][8];

constexpr Diagram kPawnBase = {
    {0, 0, 0, 0, 0, 0, 0, 0},           {-10, 0, 0, 0, 0, 0, 0, -10},  {-10, 0, 0, 3, 3, 0, 0, -10},
    {-10, 0, 5, 12, 12, 5, 0, -10},     {-10, 0, 7, 12, 12, 7, 0, -10}, {-10, 0, 0, 0, 0, 0, 0, -10},
    {-10, 0, 0, 0, 0, 0, 0, -10},       {0, 0, 0, 0, 0, 0, 0, 0}};

constexpr Diagram kKnightBase = {
    {-80, -25, -10, -10, -10, -10, -25, -80}, {-25, -25, 6, 7, 7, 6, -25, -25},
    {-15, 0, 10, 12, 12, 10, 0, -15},         {-15, 0, 10, 12, 12, 10, 0, -15},
    {-15, 0, 6, 6, 6, 6, 0, -15},             {-15, 0, 4, 4, 4, 4, 0, -15},
    {-20, -10, 0, 0, 0, 0, -10, -20},         {-25, -20, -20, -20, -20, -20, -20, -25}};

constexpr Diagram kBishopBase = {
    {-30, -20, -5, -5, -5, -5, -20, -30}, {-20, 0, 0, 0, 0, 0, 0, -20},
    {-3, 0, 4, 8, 8, 4, 0, -3},           {-3, 0, 6, 10, 10, 6, 0, -3},
    {-3, 0, 6, 10, 10, 6, 0, -3},         {-3, 0, 6, 6, 6, 6, 0, -3},
    {-15, 4, 0, 0, 0, 0, 4, -15},         {-25, -15, -15, -15, -15, -15, -15, -25}};

constexpr Diagram kRookOpeningBase = {
    {0, 3, 5, 7, 7, 5, 3, 0}, {0, 3, 5, 7, 7, 5, 3, 0},   {0, 3, 5, 7, 7, 5, 3, 0},
    {0, 3, 5, 7, 7, 5, 3, 0}, {0, 3, 5, 7, 7, 5, 3, 0},   {0, 3, 5, 7, 7, 5, 3, 0},
    {-5, 3, 5, 7, 7, 5, 3, -5}, {0, 3, 5, 7, 7, 5, 3, 0}};

constexpr Diagram kRookEndgameBase = {
    {0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 3, 2, 1, 0}, {0, 1, 2, 3, 3, 2, 1, 0},
    {0, 1, 2, 3, 3, 2, 1, 0}, {0, 1, 2, 3, 3, 2, 1, 0}, {0, 1, 2, 3, 3, 2, 1, 0},
    {0, 1, 2, 3, 3, 2, 1, 0}, {0, 0, 0, 0, 0, 0, 0, 0}};

constexpr Diagram kQueenOpeningBase = {
    {-10, -5, -5, -5, -5, -5, -5, -10},   {-5, 0, 0, 5, 5, 0, 0, -5},
    {-5, 0, 10, 15, 15, 10, 0, -5},       {-5, 0, 10, 20, 20, 10, 0, -5},
    {-10, 0, 10, 15, 15, 10, 0, -10},     {-10, 0, 0, 5, 5, 0, 0, -10},
    {-10, -5, 0, 0, 0, 0, -5, -10},       {-15, -10, -10, -10, -10, -10, -10, -15}};

constexpr Diagram kQueenEndgameBase = {
    {-10, -5, -5, -5, -5, -5, -5, -10},   {-5, 0, 0, 0, 0, 0, 0, -5},
    {-5, 0, 10, 10, 10, 10, 0, -5},       {-5, 0, 10, 20, 20, 10, 0, -5},
    {-5, 0, 10, 20, 20, 10, 0, -5},       {-10, 0, 10, 10, 10, 10, 0, -10},
    {-10, 0, 0, 0, 0, 0, 0, -10},         {-15, -10, -10, -10, -10, -10, -10, -15}};

constexpr Diagram kKingOpeningBase = {
    {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0}, {-10, 0, 0, 0, 0, 0, 0, -10}};

constexpr Diagram kKingEndgameBase = {
    {-20, 0, 0, 0, 0, 0, 0, -20},   {0, 10, 20, 20, 20, 20, 10, 0}, {0, 20, 35, 50, 50, 35, 20, 0},
    {0, 25, 40, 50, 50, 40, 25, 0}, {0, 20, 35, 40, 40, 35, 20, 0}, {0, 15, 25, 30, 30, 25, 15, 0},
    {0, 10, 15, 20, 20, 15, 10, 0}, {-20, -6, 0, 10, 10, 0, -6, -20}};

// The diagram is read at the square for white and at the vertically mirrored square for black.
constexpr int32_t base_value(const Diagram& diagram, int side, int square) {
  // For black the rank is mirrored. For example, black on e7 (rank 6) becomes rank 1 and reads the
  // same row as white on e2.
  const int rank = side == kWhite ? rank_of(square) : 7 - rank_of(square);
  // Row 0 is rank 8, so the row index is 7 - rank. For example, rank 1 reads row 6.
  return diagram[7 - rank][file_of(square)];
}

// The far corner of the root side's knights, on the opponent's back two ranks.
constexpr void patch_root_knight_corners(PieceSquareTables& t, int rootSide) {
  // The far rank is the opponent's back rank from the root side's view: index 7 for white, 0 for
  // black.
  const int far_rank = rootSide == kWhite ? 7 : 0;
  const int next_rank = rootSide == kWhite ? 6 : 1;
  // Only the root side's opening knight table is patched. Its endgame table and the other side's
  // tables keep their base values.
  int32_t(&knight)[64] = t.opening[rootSide][kKnight];
  for (int file : {0, 7}) {
    // These assignments replace the base diagram values rather than adding to them.
    knight[make_square(file, far_rank)] = -225;
    knight[make_square(file, next_rank)] = -100;
  }
  for (int file : {1, 6}) {
    knight[make_square(file, far_rank)] = -100;
    knight[make_square(file, next_rank)] = -100;
  }
}

// Knights and bishops share one diagram for both phases. Rooks, queens and kings have separate
// opening and endgame diagrams. Pawns are written only to the pawn table.
constexpr PieceSquareTables build_tables(int rootSide) {
  PieceSquareTables t{};
  for (int side = 0; side < 2; ++side) {
    for (int square = 0; square < 64; ++square) {
      t.pawn[side][square] = base_value(kPawnBase, side, square);
      t.opening[side][kKnight][square] = t.endgame[side][kKnight][square] = base_value(kKnightBase, side, square);
      t.opening[side][kBishop][square] = t.endgame[side][kBishop][square] = base_value(kBishopBase, side, square);
      t.opening[side][kRook][square] = base_value(kRookOpeningBase, side, square);
      t.endgame[side][kRook][square] = base_value(kRookEndgameBase, side, square);
      t.opening[side][kQueen][square] = base_value(kQueenOpeningBase, side, square);
      t.endgame[side][kQueen][square] = base_value(kQueenEndgameBase, side, square);
      t.opening[side][kKing][square] = base_value(kKingOpeningBase, side, square);
      t.endgame[side][kKing][square] = base_value(kKingEndgameBase, side, square);
    }
    // The seventh rank is index 6 for white and 1 for black. The bonus is added after the base
    // fill, so it stacks on the diagram value.
    const int seventh_rank = side == kWhite ? 6 : 1;
    for (int file = 0; file < 8; ++file) {
      const int square = make_square(file, seventh_rank);
      t.opening[side][kRook][square] += 25;
      t.endgame[side][kRook][square] += 25;
      t.opening[side][kQueen][square] += 9;
      t.endgame[side][kQueen][square] += 9;
    }
  }
  // This must run after the base fill, or the fill would overwrite the patched knight squares.
  patch_root_knight_corners(t, rootSide);
  return t;
}

// Copies all seven kinds, including the zero rows, so the running sums can index any piece kind.
constexpr PieceSquareSums sums_of(const PieceSquareTables& tables) {
  PieceSquareSums sums{};
  for (int side = 0; side < 2; ++side) {
    for (int kind = 0; kind < 7; ++kind) {
      for (int square = 0; square < 64; ++square) {
        sums.opening[side][kind][square] = tables.opening[side][kind][square];
        sums.endgame[side][kind][square] = tables.endgame[side][kind][square];
      }
    }
  }
  return sums;
}

}  // namespace

// constinit forces the tables to be built during constant evaluation, so they are valid before any
// code runs.
constinit PieceSquareTables g_piece_square_tables = build_tables(kWhite);
// The tables are built a second time here because a constinit initializer cannot read the other
// global.
constinit PieceSquareSums g_piece_square_sums = sums_of(build_tables(kWhite));

void rebuild_piece_square_tables(int rootSide) {
  // Any value other than kBlack builds the tables for white.
  g_piece_square_tables = build_tables(rootSide == kBlack ? kBlack : kWhite);
  // The sums are copied from the freshly installed tables so that the two globals never disagree.
  g_piece_square_sums = sums_of(g_piece_square_tables);
}

}  // namespace velmora
