// The pawn skeleton worked out by hand, the passed-pawn values that need the
// rest of the board, and the pawn table that caches the skeleton.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "eval/pawn_hash_table.h"
#include "eval/pawn_terms.h"
#include "eval_test_support.h"

namespace velmora {
namespace {

using testing::EvalPosition;
using testing::mirrored_fen;
using testing::position_of;

Bitboard squares(std::initializer_list<const char*> names) {
  Bitboard set = 0;
  for (const char* name : names) set |= square_bit(make_square(name[0] - 'a', name[1] - '1'));
  return set;
}

Bitboard mirrored(Bitboard set) { return __builtin_bswap64(set); }

struct PawnCase {
  const char* name;
  const char* fen;
  int opening;
  int endgame;
  int passer_opening;
  int passer_endgame;
  Bitboard weak;
  Bitboard passed;
  uint8_t white_outside;
};

// Each figure is the sum of the pawn table value and the structure terms of
// every pawn, white minus black.
TEST(PawnStructure, HandCheckedEntries) {
  const PawnCase cases[] = {
      // e3: 0 - 4 doubled - 12 isolated; e4: 12 - 4 - 12 isolated - 12 (open, doubled
      // and isolated: 25 x 2 / 4). e4 passes as an unsupported outside passer on
      // its fourth rank: 20 + 30 and 40 + 40.
      {"doubled isolated pawns", "4k3/8/8/8/4P3/4P3/8/4K3 w - -", -32, -32, 50, 80, squares({"e3", "e4"}),
       squares({"e4"}), 1 << 4},
      // a5: -10 on the rook file, -12 isolated; the only pawn is never an outside passer.
      {"lone rook pawn", "4k3/8/8/P7/8/8/8/4K3 w - -", -22, -22, 50, 70, squares({"a5"}), squares({"a5"}), 0},
      // With a second pawn both are outside passers: a5 50+40 / 70+60, h2 10+10 / 15+20.
      {"two rook pawns", "4k3/8/8/P7/8/8/7P/4K3 w - -", -44, -44, 110, 165, squares({"a5", "h2"}),
       squares({"a5", "h2"}), 0x81},
      // e4 cannot step to e5 (f6 takes, nobody defends): backward, -5. d5 is
      // a supported outside passer (75+40 / 100+60). Black's f6 is isolated
      // and backward (e4 holds f5): -12 - 5.
      {"backward pawns with a held front square", "4k3/8/5p2/3P4/4P3/8/8/4K3 w - -", 19 + 17, 19 + 17, 115, 160,
       squares({"e4", "f6"}), squares({"d5"}), 1 << 3},
      // e5 has lost touch with d2 (the first pawn below it on the d-file is
      // black's d4): it counts as isolated, +12 - 12. d2 is backward without
      // penalty; d4 is isolated (12 - 12).
      {"advanced pawn cut off", "4k3/8/8/4P3/3p4/8/3P4/4K3 w - -", 0, 0, 50, 70, squares({"d2", "e5", "d4"}),
       squares({"e5"}), 0},
      // e6, held by e7, can be joined by d5 stepping to d6: +50 / +70. d5 is
      // backward (e7 holds d6): -5; black's e7 is isolated: -12.
      {"sixth-rank lever", "4k3/4p3/4P3/3P4/8/8/8/4K3 w - -", 12 + 3 - 5 + 50 + 12, 12 + 3 - 5 + 70 + 12, 0, 0,
       squares({"d5", "e7"}), 0, 0},
      // The same with c7 guarding d6: no lever, and d6 held twice. Black's c7
      // and e7 are isolated, c7 also backward (d5 holds c6): 10 + 12 + 12 + 5.
      {"sixth-rank lever guarded", "4k3/2p1p3/4P3/3P4/8/8/8/4K3 w - -", 39, 39, 0, 0, squares({"d5", "c7", "e7"}), 0,
       0},
  };
  for (const PawnCase& c : cases) {
    const PawnHashEntry entry = compute_pawn_entry(position_of(c.fen), kNoLockedPawnSide);
    EXPECT_EQ(entry.opening, c.opening) << c.name;
    EXPECT_EQ(entry.endgame, c.endgame) << c.name;
    EXPECT_EQ(entry.passer_opening, c.passer_opening) << c.name;
    EXPECT_EQ(entry.passer_endgame, c.passer_endgame) << c.name;
    EXPECT_EQ(entry.weak_pawns, c.weak) << c.name;
    EXPECT_EQ(entry.passed_pawns, c.passed) << c.name;
    EXPECT_EQ(entry.outside_passers[kWhite], c.white_outside) << c.name;

    const PawnHashEntry mirror = compute_pawn_entry(position_of(mirrored_fen(c.fen)), kNoLockedPawnSide);
    EXPECT_EQ(mirror.opening, -c.opening) << c.name << " (colours mirrored)";
    EXPECT_EQ(mirror.endgame, -c.endgame) << c.name << " (colours mirrored)";
    EXPECT_EQ(mirror.passer_opening, -c.passer_opening) << c.name << " (colours mirrored)";
    EXPECT_EQ(mirror.passer_endgame, -c.passer_endgame) << c.name << " (colours mirrored)";
    EXPECT_EQ(mirror.weak_pawns, mirrored(c.weak)) << c.name << " (colours mirrored)";
    EXPECT_EQ(mirror.passed_pawns, mirrored(c.passed)) << c.name << " (colours mirrored)";
    EXPECT_EQ(mirror.outside_passers[kBlack], c.white_outside) << c.name << " (colours mirrored)";
  }
}

// Locked pairs cost the side the engine plays for, and only against humans.
TEST(PawnStructure, LockedPairsChargeTheRootSide) {
  const Position pos = position_of("4k3/4p3/4P3/3P4/8/8/8/4K3 w - -");  // one pair, e6/e7
  const int neutral = compute_pawn_entry(pos, kNoLockedPawnSide).opening;
  EXPECT_EQ(compute_pawn_entry(pos, kWhite).opening, neutral - 10);
  EXPECT_EQ(compute_pawn_entry(pos, kBlack).opening, neutral + 10);
  EXPECT_EQ(compute_pawn_entry(pos, kWhite).endgame, compute_pawn_entry(pos, kNoLockedPawnSide).endgame - 10);
}

struct PasserCase {
  const char* name;
  const char* fen;
  const char* square;
  int value;  // blended, from the pawn owner's view
};

TEST(PassedPawns, HandCheckedValues) {
  const PasserCase cases[] = {
      // d5 on its fifth rank, 50 / 70; an enemy knight in front keeps 7/10:
      // 35 / 49 at phase 5, blended 35 + 14 x 95 / 100 = 48.
      {"knight in front", "7k/8/3n4/3P4/8/8/8/K7 w - -", "d5", 48},
      // Any other piece in front keeps 8/10: 40 / 56, blended 55.
      {"bishop in front", "7k/8/3b4/3P4/8/8/8/K7 w - -", "d5", 55},
      // A piece further up the file with the front square free: x 9/10, 45 / 63.
      {"piece two squares ahead", "3n3k/8/8/3P4/8/8/8/K7 w - -", "d5", 45 + 18 * 95 / 100},
      // Supported by e4 against a bare king: 75 / 100 x 3/2 at phase 0.
      {"supported passer against pawns only", "7k/8/1p6/3P4/4P3/8/8/K7 w - -", "d5", 150},
      // Its own rook behind it: 50 / 70 x 11/10 + 10 = 65 / 87 at phase 7.
      {"own rook behind", "7k/8/8/3P4/8/8/8/K2R4 w - -", "d5", 65 + 22 * 93 / 100},
      // The enemy rook behind it: x 8/10 = 40 / 56.
      {"enemy rook behind", "7k/8/8/3P4/8/8/8/K2r4 w - -", "d5", 40 + 16 * 93 / 100},
      // e6 and d6 side by side against a lone rook: supported 100 / 150,
      // outside passer 50 / 80 halved by the rook, then +200 for the pair:
      // 325 / 390 at phase 7, blended 385.
      {"connected far passers", "r6k/8/3PP3/8/8/8/8/K7 w - -", "e6", 385},
      // The enemy king on the queening square, one piece ahead (x 9/10, 45 /
      // 63), catches the pawn in the endgame: x 8/10, 36 / 50 at phase 0.
      {"king in front", "3k4/8/8/3P4/8/8/8/K7 w - -", "d5", 50},
      // The own king beside a passer on the sixth: +60 escort; 70 + 60 / 100 + 60.
      {"escorted", "7k/8/3PK3/8/8/8/8/8 w - -", "d6", 160},
  };
  for (const PasserCase& c : cases) {
    const Position pos = position_of(c.fen);
    const PawnHashEntry entry = compute_pawn_entry(pos, kNoLockedPawnSide);
    const int square = make_square(c.square[0] - 'a', c.square[1] - '1');
    ASSERT_TRUE(entry.passed_pawns & square_bit(square)) << c.name;
    uint8_t flag = 0;
    EXPECT_EQ(passer_value(pos, square, kWhite, kWhite, flag, entry), c.value) << c.name;

    const Position mirror = position_of(mirrored_fen(c.fen));
    const PawnHashEntry mirror_entry = compute_pawn_entry(mirror, kNoLockedPawnSide);
    uint8_t mirror_flag = 0;
    EXPECT_EQ(passer_value(mirror, square ^ 56, kBlack, kBlack, mirror_flag, mirror_entry), c.value)
        << c.name << " (colours mirrored)";
  }
}

TEST(PassedPawns, ConnectedPairBonusOncePerSide) {
  const Position pos = position_of("r6k/8/3PP3/8/8/8/8/K7 w - -");
  const PawnHashEntry entry = compute_pawn_entry(pos, kNoLockedPawnSide);
  uint8_t flag = 0;
  const int first = passer_value(pos, make_square(4, 5), kWhite, kWhite, flag, entry);
  EXPECT_EQ(flag, 1);
  const int second = passer_value(pos, make_square(4, 5), kWhite, kWhite, flag, entry);
  EXPECT_EQ(first - second, 200);
}

struct RaceCase {
  const char* name;
  const char* fen;
  int score;  // white's point of view
};

TEST(PassedPawns, RacesAgainstTheKing) {
  const RaceCase cases[] = {
      // a5 outruns the king on h5 (7 moves from a8, the pawn needs 3): the
      // pawn's 70 plus the race base 735 - 3 x 50 whoever is to move.
      {"unstoppable, white to move", "8/8/8/P6k/8/8/8/7K w - -", 70 + 585},
      {"unstoppable, black to move", "8/8/8/P6k/8/8/8/7K b - -", 70 + 585},
      // The king on b7 catches it: 8/10 of 70, the king margin cannot lower it.
      {"caught by the king", "8/1k6/8/P7/8/8/8/7K w - -", 56},
      // One step from a free, unwatched queening square with its side to move.
      {"queens at once", "8/P7/8/7k/8/8/8/7K w - -", 735},
  };
  for (const RaceCase& c : cases) {
    const Position pos = position_of(c.fen);
    const PawnHashEntry entry = compute_pawn_entry(pos, kNoLockedPawnSide);
    const int side = std::string(c.fen).find(" w ") != std::string::npos ? kWhite : kBlack;
    EXPECT_EQ(passer_race(pos, side, false, entry), c.score) << c.name;

    const Position mirror = position_of(mirrored_fen(c.fen));
    const PawnHashEntry mirror_entry = compute_pawn_entry(mirror, kNoLockedPawnSide);
    EXPECT_EQ(passer_race(mirror, 1 - side, false, mirror_entry), -c.score) << c.name << " (colours mirrored)";
  }
}

// The sixteen shelter values share their bits: writing each one, largest
// value included, leaves every other as it was, and an entry starts with
// all of them not computed.
TEST(PawnTable, ShelterFieldsAreIndependent) {
  PawnHashEntry entry;
  for (int colour = 0; colour < 2; ++colour)
    for (int file = 0; file < 8; ++file) EXPECT_EQ(entry.shelter(colour, file), PawnHashEntry::kShelterNotComputed);
  const auto value_of = [](int colour, int file) { return colour == 1 && file == 7 ? 1022 : 61 * (colour * 8 + file); };
  for (int colour = 0; colour < 2; ++colour)
    for (int file = 0; file < 8; ++file) entry.set_shelter(colour, file, value_of(colour, file));
  entry.set_shelter(0, 3, 0);
  for (int colour = 0; colour < 2; ++colour)
    for (int file = 0; file < 8; ++file)
      EXPECT_EQ(entry.shelter(colour, file), colour == 0 && file == 3 ? 0 : value_of(colour, file))
          << colour << " " << file;
}

// Slots start empty, so a position without pawns (pawn key 0) is computed
// and not taken from a blank slot; entries made for one root side are not
// reused for the other while locked pairs are charged.
TEST(PawnTable, EmptySlotsAndRootSideVariants) {
  PawnHashTable table;
  EvalPosition bare("4k3/8/8/8/8/8/8/R3K3 w - -");
  bare.context().pawn_table = &table;
  ASSERT_EQ(bare.position().pawn_key, 0u);
  bare.evaluate();
  EXPECT_EQ(bare.statistics().pawn_hash_misses, 1);
  bare.evaluate();
  EXPECT_EQ(bare.statistics().pawn_hash_misses, 1);

  EvalPosition locked("4k3/4p3/4P3/3P4/8/8/8/4K3 w - -", kWhite);
  locked.context().pawn_table = &table;
  locked.context().locked_pawn_term = true;
  const int root_white = locked.evaluate();
  locked.context().root_side = kBlack;
  const int root_black = locked.evaluate();
  EXPECT_EQ(locked.statistics().pawn_hash_misses, 2);
  EXPECT_EQ(root_white - root_black, -20);  // white pays 10, or black does
  locked.context().root_side = kWhite;
  EXPECT_EQ(locked.evaluate(), root_white);
}

// Ten thousand other positions through the same table leave the first
// position's score as it was.
TEST(PawnTable, ScoreDoesNotDependOnWhatTheTableSawBefore) {
  PawnHashTable table;
  EvalPosition first("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ -");
  first.context().pawn_table = &table;
  const int before = first.evaluate();
  uint64_t seed = 12345;
  for (int i = 0; i < 10000; ++i) {
    EvalPosition other("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ -");
    other.context().pawn_table = &table;
    // A random pawn set on ranks 2 to 7 stands in for the positions of a search.
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    Position& pos = other.position();
    for (int square = 8; square < 56; ++square) {
      const uint64_t bits = seed >> (square % 60);
      if (pos.board[square] == 0 && (bits & 15) == 0) put_piece(pos, square, (bits & 16) ? kPawn : -kPawn);
    }
    other.evaluate();
  }
  EXPECT_EQ(first.evaluate(), before);
}

}  // namespace
}  // namespace velmora
