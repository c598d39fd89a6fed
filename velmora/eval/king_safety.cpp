// The danger to each king: its pawn shelter and the enemy pawn storm (cached
// per file in the pawn entry), the holes of a missing fianchetto pawn and the
// shelter the king could still reach by castling.
#include <algorithm>

#include "eval/pawn_masks.h"
#include "eval/piece_terms.h"
#include "position/board_tables.h"

namespace velmora {
namespace {

constexpr int kKingRankPenalty[8] = {0, 0, 40, 60, 80, 80, 80, 80};
constexpr int kShelterPawn[8] = {0, 0, 6, 12, 18, 24, 30, 0};
constexpr int kNoShelterPawn = 30;
constexpr int kNoEnemyPawn = 15;
constexpr int kStormNear = 25;
constexpr int kStormFar = 15;
constexpr int kStormDefended = 5;
// The largest shelter value: the worst penalty on the king's file and its
// neighbours, and every enemy pawn storming near, far and defended.
constexpr int kWorstFile = kNoShelterPawn + kNoEnemyPawn;
static_assert(3 * kWorstFile / 2 + 2 * kWorstFile + kWorstFile / 2 + 8 * (kStormNear + kStormFar + kStormDefended) <
              PawnHashEntry::kShelterNotComputed);
constexpr int kHole = 20;
constexpr int kHoleClosedCentre = 10;

constexpr int kFileC = 2;
constexpr int kFileG = 6;

struct StormZones {
  Bitboard near[2][8];  // [king colour][king file]
  Bitboard far[2][8];
};

constexpr StormZones build_storm_zones() {
  StormZones z{};
  for (int colour = 0; colour < 2; ++colour) {
    const int first = colour == kWhite ? 0 : 7;
    const int second = colour == kWhite ? 1 : 6;
    const int fourth = colour == kWhite ? 3 : 4;
    for (int file = 0; file < 8; ++file) {
      const int front_file = file == 7 ? 6 : file == 0 ? 1 : file;
      const int front = make_square(front_file, second);
      const int back = make_square(file, first);
      for (int square = 0; square < 64; ++square)
        if (distance(square, front) <= 2 && distance(square, back) <= 2) z.near[colour][file] |= square_bit(square);
      z.far[colour][file] = rank_mask(fourth) & (file >= 4 ? files_from(file - 2) : files_up_to(file + 2));
    }
  }
  return z;
}

constexpr StormZones kStormZones = build_storm_zones();

// The penalty of one file of the shelter: the own pawn nearest the own back
// rank, and whether the enemy has a pawn there to open it.
int file_penalty(const Position& pos, int colour, int file) {
  const Bitboard own = pos.bitboard(colour, kPawn) & file_mask(file);
  int penalty = kNoShelterPawn;
  if (own) {
    const int nearest = colour == kWhite ? lowest_square(own) : 63 - __builtin_clzll(own);
    penalty = kShelterPawn[relative_rank(colour, nearest)];
  }
  if (!(pos.bitboard(1 - colour, kPawn) & file_mask(file))) penalty += kNoEnemyPawn;
  return penalty;
}

int storm(const Position& pos, int colour, int file) {
  const Bitboard enemy = pos.bitboard(1 - colour, kPawn);
  const Bitboard defended = enemy & pawn_attack_set(1 - colour, enemy);
  const Bitboard near = enemy & kStormZones.near[colour][file];
  const Bitboard far = enemy & kStormZones.far[colour][file];
  return kStormNear * count_bits(near) + kStormFar * count_bits(far) +
         kStormDefended * count_bits((near | far) & defended);
}

[[gnu::noinline]] int compute_shelter(const Position& pos, int colour, int file, PawnHashEntry& entry,
                                      EvaluationContext& context) {
  ++context.statistics->king_hash_misses;
  const int value = shelter(pos, colour, file);
  entry.set_shelter(colour, file, value);
  return value;
}

// The shelter value of the king's file, from the cache when it holds one
// (nearly always: the computation stays out of line).
int cached_shelter(const Position& pos, int colour, int file, PawnHashEntry& entry, EvaluationContext& context) {
  ++context.statistics->king_hash_probes;
  const int cached = entry.shelter(colour, file);
  if (cached != PawnHashEntry::kShelterNotComputed) return cached;
  return compute_shelter(pos, colour, file, entry, context);
}

// A hole left by a missing fianchetto pawn that only the enemy bishop can use.
int hole(const Position& pos, int colour, int pawnSquare, Bitboard holeColour, int centreFile) {
  const int enemy = 1 - colour;
  if (pos.bitboard(colour, kPawn) & square_bit(pawnSquare)) return 0;
  if (pos.bitboard(colour, kBishop) & holeColour) return 0;
  if (!(pos.bitboard(enemy, kBishop) & holeColour)) return 0;
  const bool closed = (pos.bitboard(kWhite, kPawn) & square_bit(make_square(centreFile, 3))) &&
                      (pos.bitboard(kBlack, kPawn) & square_bit(make_square(centreFile, 4)));
  return closed ? kHoleClosedCentre : kHole;
}

}  // namespace

int shelter(const Position& pos, int colour, int file) {
  const auto pen = [&](int f) { return file_penalty(pos, colour, f); };
  int value = 0;
  switch (file) {
    case 0: value = 3 * pen(0) / 2 + pen(1) + pen(2); break;
    case 1: value = 3 * pen(1) / 2 + pen(2) + pen(0); break;
    case 2: value = 3 * pen(2) / 2 + pen(3) + pen(1) + pen(0) / 2; break;
    case 3: value = 3 * pen(3) / 2 + pen(4) + pen(2); break;
    case 4: value = 3 * pen(4) / 2 + pen(3) + pen(5); break;
    case 5: value = 3 * pen(5) / 2 + pen(4) + pen(6) + pen(7) / 2; break;
    case 6: value = 3 * pen(6) / 2 + pen(5) + pen(7); break;
    default: value = 3 * pen(7) / 2 + pen(6) + pen(5); break;
  }
  return value + storm(pos, colour, file);
}

int king_danger(const Position& pos, int colour, const CastlingRights& castling, PawnHashEntry& entry,
                EvaluationContext& context) {
  const int king = pos.king_square[colour];
  if (king == kNoSquare) return 0;
  int danger = 0;
  // The g-pawn guards light squares for white and dark ones for black, the b-pawn the other colour.
  if (file_of(king) >= 4)
    danger += hole(pos, colour, make_square(6, colour == kWhite ? 1 : 6),
                   colour == kWhite ? kLightSquares : kDarkSquares, 4);
  if (file_of(king) <= 3)
    danger += hole(pos, colour, make_square(1, colour == kWhite ? 1 : 6),
                   colour == kWhite ? kDarkSquares : kLightSquares, 3);
  const int current = cached_shelter(pos, colour, file_of(king), entry, context) +
                      kKingRankPenalty[relative_rank(colour, king)];
  int best = current;
  const bool king_side = castling.king_side(colour);
  const bool queen_side = castling.queen_side(colour);
  if (king_side) best = std::min(best, cached_shelter(pos, colour, kFileG, entry, context) + kKingRankPenalty[0]);
  if (queen_side) best = std::min(best, cached_shelter(pos, colour, kFileC, entry, context) + kKingRankPenalty[0]);
  return danger + (king_side || queen_side ? (current + best) / 2 : current);
}

}  // namespace velmora
