// The piece terms of a full evaluation: outposts, mobility, trapped and bad
// pieces, rooks and queens on files and on the seventh rank, attacks on the
// enemy king and on weak pawns, and blocked pawns.
#include <algorithm>

#include "eval/pawn_masks.h"
#include "eval/phase_score.h"
#include "eval/piece_terms.h"
#include "position/board_tables.h"
#include "position/movegen.h"

namespace velmora {
namespace {

// Indexed by the number of empty squares a bishop attacks, which is at most 13, so 15 entries
// cover every case.
constexpr int kBishopMobility[15] = {-5, 0, 2, 4, 6, 8, 10, 12, 14, 15, 16, 17, 18, 18, 18};
// Indexed by a queen's safe empty squares when there are fewer than three.
constexpr int kQueenLowMobility[3] = {30, 15, 5};
constexpr int kMaxAttackCount = 20;
// Indexed by king_attack_index, which clamps to kMaxAttackCount, so the index never exceeds 20.
constexpr int kKingAttack[kMaxAttackCount + 1] = {0,  0,  10, 20,  30,  40,  50,  60,  70,  80, 90,
                                                  100, 110, 120, 130, 140, 155, 155, 155, 155, 155};
// White's view, rank 8 first.
constexpr int kKnightOutpost[8][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},     {0, 0, 0, 6, 6, 0, 0, 0},   {0, 0, 15, 25, 25, 15, 0, 0},
    {0, 0, 15, 20, 20, 15, 0, 0}, {0, 0, 0, 6, 6, 0, 0, 0},   {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},     {0, 0, 0, 0, 0, 0, 0, 0}};
constexpr int kBishopOutpost[8][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},     {0, 0, 0, 5, 5, 0, 0, 0},   {0, 0, 15, 20, 20, 15, 0, 0},
    {0, 0, 10, 20, 20, 10, 0, 0}, {0, 0, 0, 5, 5, 0, 0, 0},   {0, 0, 0, 0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0},     {0, 0, 0, 0, 0, 0, 0, 0}};

constexpr int kWeakPawnAttack = 8;
constexpr int kBlockingCentrePawn = 10;
constexpr int kTrappedBishop = 20;
constexpr int kBadBishopBlockedPawn = 4;
constexpr int kBadBishopPawnEndgame = 3;
constexpr int kBishopBothWings = 15;
constexpr int kRookShutInOwn = 50;
constexpr int kRookShutInOpponent = 30;
constexpr int kRookOnEdgeWithoutMoves = 20;
constexpr int kRookTrappedOwn = 100;
constexpr int kRookTrappedOpponent = 50;
constexpr int kRookOpenFile = 20;
constexpr int kRookOpenFileSeventh = 12;
constexpr int kRookHalfOpenFile = 8;
constexpr int kSeventhWithoutTargets = 25;
constexpr int kSeventhPasserEndgame = 15;
constexpr int kRookSeventhPartner = 15;
constexpr int kQueenWrongWing = 20;
constexpr int kQueenPawnlessFile = 8;
constexpr int kQueenSeventhWithoutTargets = 9;
constexpr int kQueenSeventhPartner = 20;
constexpr int kKingNearWeakPawn = 8;
constexpr int kWeakPawnBlockaded = 6;

// Black squares are flipped to white's view first. Row 7 - rank then reads the table, whose rank-8
// row comes first.
int outpost_value(const int (&table)[8][8], int colour, int square) {
  const int white_square = colour == kWhite ? square : flip_rank(square);
  return table[7 - rank_of(white_square)][file_of(white_square)];
}

// What one side's pieces see of the board and of the other side.
struct SideView {
  // With no enemy king the zone is empty, so no attack count accrues. The entry's weak pawns are
  // masked to the enemy's pawns.
  SideView(const Position& p, int c, const PawnHashEntry& e) : pos(p), entry(e), colour(c), enemy(1 - c) {
    occupancy = occupancy_of(pos);
    empty = ~pos.all_pieces();
    own_pawns = pos.bitboard(colour, kPawn);
    enemy_pawns = pos.bitboard(enemy, kPawn);
    enemy_pawn_attacks = pawn_attack_set(enemy, enemy_pawns);
    const int king = pos.king_square[enemy];
    enemy_king_zone = king == kNoSquare ? 0 : kBoardTables.king_attacks[king];
    weak_enemy_pawns = entry.weak_pawns & enemy_pawns;
  }

  const Position& pos;
  const PawnHashEntry& entry;
  int colour;
  int enemy;
  Occupancy occupancy;
  Bitboard empty;
  Bitboard own_pawns;
  Bitboard enemy_pawns;
  Bitboard enemy_pawn_attacks;
  Bitboard enemy_king_zone;
  Bitboard weak_enemy_pawns;
  // The score is from this side's point of view. piece_terms subtracts black's from white's.
  PhaseScore score;
  // Knights, bishops and rooks add to this through king_attack_and_weak_pawns, and queens add to
  // it directly. It becomes the king-attack index at the end.
  int attack_count = 0;

  int relative(int square) const { return relative_rank(colour, square); }
  Bitboard relative_rank_mask(int rank) const { return rank_mask(colour == kWhite ? rank : 7 - rank); }
  // A missing enemy king counts as rank 7, so the seventh-rank tests treat it as being on its back
  // rank.
  int enemy_king_rank() const {
    const int king = pos.king_square[enemy];
    return king == kNoSquare ? 7 : relative(king);
  }
  // Any enemy pawn on an adjacent file on a rank ahead of the square cancels an outpost.
  bool enemy_pawn_ahead_beside(int square) const {
    return (enemy_pawns & adjacent_files(file_of(square)) & ranks_ahead(colour, rank_of(square))) != 0;
  }
  // Uses the enemy's pawn-attack pattern from the square to find own pawns that attack it, which
  // gives a count from 0 to 2.
  int pawn_defenders(int square) const {
    return count_bits(kBoardTables.pawn_attacks[enemy][square] & own_pawns);
  }

  // Any attack on the zone adds one plus the number of zone squares hit. For example, three zone
  // squares add 4. Weak pawns attacked score in both halves.
  void king_attack_and_weak_pawns(Bitboard attacks) {
    if (attacks & enemy_king_zone) attack_count += 1 + count_bits(attacks & enemy_king_zone);
    score.add(kWeakPawnAttack * count_bits(attacks & weak_enemy_pawns));
  }
  // A knight or bishop on d3/e3 in front of its own unmoved centre pawn.
  void blocking_centre_pawn(int square) {
    const int rank = relative(square);
    const int file = file_of(square);
    // Relative rank 2 is the third rank. The square one step toward the own side must hold an own
    // pawn.
    if (rank == 2 && (file == 3 || file == 4) && (own_pawns & square_bit(square_ahead(enemy, square))))
      score.add(-kBlockingCentrePawn);
  }
  int root_or_other(int rootSide, int own, int other) const { return colour == rootSide ? own : other; }

  void knights();
  void bishops();
  void rooks(const CastlingRights& castling, int rootSide);
  void queens();
  void king();
};

void SideView::knights() {
  for (Bitboard knights = pos.bitboard(colour, kKnight); knights;) {
    const int square = pop_lowest_square(knights);
    const int outpost = outpost_value(kKnightOutpost, colour, square);
    if (outpost != 0 && !enemy_pawn_ahead_beside(square)) {
      const int defenders = pawn_defenders(square);
      // With an outpost value of 25, this gives 20 with no defender, 25 with one defender and 50
      // with two.
      score.add(defenders == 0 ? outpost * 8 / 10 : defenders == 1 ? outpost : 2 * outpost);
    }
    blocking_centre_pawn(square);
    king_attack_and_weak_pawns(kBoardTables.knight_attacks[square]);
  }
}

constexpr Bitboard kEdges = file_mask(0) | file_mask(7) | rank_mask(0) | rank_mask(7);

void SideView::bishops() {
  const Bitboard bishops_all = pos.bitboard(colour, kBishop);
  const Bitboard enemy_bishops = pos.bitboard(enemy, kBishop);
  // Own pawns on the squares pawns_forward yields for the enemy's pawns. They count against a
  // bishop when they stand on its colour.
  const Bitboard blocked_own_pawns = own_pawns & pawns_forward(enemy, enemy_pawns);
  for (Bitboard bishops = bishops_all; bishops;) {
    const int square = pop_lowest_square(bishops);
    const Bitboard attacks = bishop_attacks(square, occupancy);
    // Mobility counts only empty squares. Captures do not raise the table index.
    const int mobility = count_bits(attacks & empty);
    score.add(kBishopMobility[mobility]);
    const Bitboard moves = attacks & ~pos.occupancy[colour];
    // The bishop counts as trapped when it is on an edge, has fewer than five empty squares, and
    // has no move or capture that lands off the edges outside the enemy pawns' attacks.
    if ((square_bit(square) & kEdges) && mobility < 5 && !(moves & ~(kEdges | enemy_pawn_attacks)))
      score.add(-kTrappedBishop);
    const Bitboard own_colour = is_dark_square(square) ? kDarkSquares : kLightSquares;
    const Bitboard other_colour = ~own_colour;
    // Applies only when the enemy has no bishop on the other colour. The test runs once per
    // bishop, so two bishops may each pay.
    if (!(enemy_bishops & other_colour)) {
      score.add(-kBadBishopBlockedPawn * count_bits(blocked_own_pawns & own_colour));
      // The endgame penalty for own pawns on the bishop's colour applies only when this side has a
      // single bishop.
      if (count_bits(bishops_all) == 1) score.endgame -= kBadBishopPawnEndgame * count_bits(own_pawns & own_colour);
    }
    // Applies when the two sides' piece_count sum to 2 and the enemy has a knight. Pawns of either
    // side must then stand both within files_up_to(2) and within files_from(5).
    if (pos.piece_count(colour) + pos.piece_count(enemy) == 2 && pos.count(enemy, kKnight) > 0) {
      const Bitboard pawns = own_pawns | enemy_pawns;
      if ((pawns & files_up_to(2)) && (pawns & files_from(5))) score.add(kBishopBothWings);
    }
    const int outpost = outpost_value(kBishopOutpost, colour, square);
    if (outpost != 0 && !enemy_pawn_ahead_beside(square))
      score.add(relative(square) <= 1 || pawn_defenders(square) == 0 ? outpost * 8 / 10 : outpost);
    blocking_centre_pawn(square);
    king_attack_and_weak_pawns(attacks);
  }
}

void SideView::rooks(const CastlingRights& castling, int rootSide) {
  const int own_king = pos.king_square[colour];
  // With no own king, the file is -1 and king_home is false, so the shut-in test cannot fire.
  const int king_file = own_king == kNoSquare ? -1 : file_of(own_king);
  const bool king_home = own_king != kNoSquare && relative(own_king) == 0;
  const Bitboard partners = pos.bitboard(colour, kRook) | pos.bitboard(colour, kQueen);
  const Bitboard passers = entry.passed_pawns & own_pawns;
  for (Bitboard rooks = pos.bitboard(colour, kRook); rooks;) {
    const int square = pop_lowest_square(rooks);
    const int rank = relative(square);
    const int file = file_of(square);
    const Bitboard attacks = rook_attacks(square, occupancy);
    const Bitboard safe_empty = attacks & empty & ~enemy_pawn_attacks;
    // Shut in behind a king that moved across without castling; each wing
    // asks about the right of the other wing.
    if (rank == 0 && king_home &&
        ((file <= 1 && (king_file == 1 || king_file == 2) && !castling.king_side(colour)) ||
         (file >= 6 && (king_file == 5 || king_file == 6) && !castling.queen_side(colour))))
      score.add(-root_or_other(rootSide, kRookShutInOwn, kRookShutInOpponent));
    // Edge and trapped tests apply only from the third relative rank upward.
    if (rank >= 2) {
      if ((file == 0 || file == 7) && !safe_empty) score.add(-kRookOnEdgeWithoutMoves);
      // The file checks treat the board edge as closed and keep square ± 1 from wrapping onto the
      // neighbouring rank.
      const bool left_closed = file == 0 || pos.board[square - 1] != 0;
      const bool right_closed = file == 7 || pos.board[square + 1] != 0;
      // A rook on the seventh or eighth rank, with both neighbouring squares closed and fewer than
      // two safe empty squares on its file, is trapped.
      if (rank >= 6 && left_closed && right_closed && count_bits(safe_empty & file_mask(file)) < 2)
        score.add(-root_or_other(rootSide, kRookTrappedOwn, kRookTrappedOpponent));
    }
    // Files without own pawns score as half-open if enemy pawns are on them. Otherwise they score
    // as open, with a smaller value on the seventh rank.
    if (!(own_pawns & file_mask(file)))
      score.add(enemy_pawns & file_mask(file) ? kRookHalfOpenFile : rank == 6 ? kRookOpenFileSeventh : kRookOpenFile);
    // This is added before the seventh-rank test, so a rook that is penalized there still counts
    // its king attacks.
    king_attack_and_weak_pawns(attacks);
    if (rank == 6) {
      // On the seventh rank, with the enemy king off its back rank and no enemy pawns on that
      // rank, the rook is penalized and skips the bonuses.
      if (enemy_king_rank() < 7 && !(enemy_pawns & relative_rank_mask(6))) {
        score.add(-kSeventhWithoutTargets);
        continue;
      }
      // The endgame bonus needs the enemy king on its back rank and at least one own passed pawn.
      if (enemy_king_rank() == 7 && passers) score.endgame += kSeventhPasserEndgame;
      // Bonus when the rook directly attacks an own rook or queen on the same seventh rank.
      if (attacks & partners & relative_rank_mask(6)) score.add(kRookSeventhPartner);
    }
  }
}

void SideView::queens() {
  const Bitboard diagonal_xray = pos.bitboard(colour, kBishop) | pos.bitboard(colour, kQueen);
  const Bitboard line_xray = pos.bitboard(colour, kRook) | pos.bitboard(colour, kQueen);
  const Bitboard partners = pos.bitboard(colour, kRook) | pos.bitboard(colour, kQueen);
  const Bitboard all_pawns = own_pawns | enemy_pawns;
  const int white_king_file = pos.king_square[kWhite] == kNoSquare ? -1 : file_of(pos.king_square[kWhite]);
  const int black_king_file = pos.king_square[kBlack] == kNoSquare ? -1 : file_of(pos.king_square[kBlack]);
  const int enemy_king = pos.king_square[enemy];
  for (Bitboard queens = pos.bitboard(colour, kQueen); queens;) {
    const int square = pop_lowest_square(queens);
    const int rank = relative(square);
    const int file = file_of(square);
    Occupancy diagonals = occupancy;
    Occupancy lines = occupancy;
    // Toggling clears the own line pieces from the occupancy, but not the queen's own square. The
    // queen's attacks then pass through batteries behind it.
    for (Bitboard b = diagonal_xray & ~square_bit(square); b;) diagonals.toggle(pop_lowest_square(b));
    for (Bitboard b = line_xray & ~square_bit(square); b;) lines.toggle(pop_lowest_square(b));
    const Bitboard attacks = bishop_attacks(square, diagonals) | rook_attacks(square, lines);
    // Both kings on files f–h with the queen on a–b, or both kings on a–c with the queen on g–h,
    // is penalized. A missing king's file of -1 fails both arms.
    if ((file <= 1 && white_king_file >= 5 && black_king_file >= 5) ||
        (file >= 6 && white_king_file >= 0 && white_king_file <= 2 && black_king_file >= 0 && black_king_file <= 2))
      score.add(-kQueenWrongWing);
    // Low mobility is only checked from the fifth relative rank upward. A count of 0 to 2 indexes
    // the table.
    if (rank >= 4) {
      const int safe = count_bits(attacks & empty & ~enemy_pawn_attacks);
      if (safe < 3) score.add(-kQueenLowMobility[safe]);
    }
    if (!(all_pawns & file_mask(file))) score.add(kQueenPawnlessFile);
    // Every queen adds at least 2, even without touching the zone. For example, three zone squares
    // add 2 + 9/2 = 6.
    attack_count += 2 + 3 * count_bits(attacks & enemy_king_zone) / 2;
    if (enemy_king != kNoSquare) {
      const int d = distance(square, enemy_king);
      // When the queen is within distance d < 6 of the enemy king, one own knight within 6 - d
      // adds one more. This is added at most once per queen.
      if (d < 6) {
        for (Bitboard knights = pos.bitboard(colour, kKnight); knights;)
          if (distance(pop_lowest_square(knights), enemy_king) <= 6 - d) {
            ++attack_count;
            break;
          }
      }
    }
    // The queen's weak-pawn attacks are added here because queens do not call
    // king_attack_and_weak_pawns.
    score.add(kWeakPawnAttack * count_bits(attacks & weak_enemy_pawns));
    if (rank == 6) {
      // The partner bonus is given only when the no-targets penalty does not apply.
      if (enemy_king_rank() < 7 && !(enemy_pawns & relative_rank_mask(6)))
        score.add(-kQueenSeventhWithoutTargets);
      else if (attacks & partners & relative_rank_mask(6))
        score.add(kQueenSeventhPartner);
    }
  }
}

void SideView::king() {
  const int king = pos.king_square[colour];
  if (king == kNoSquare) return;
  // Only the endgame half rewards a king next to weak enemy pawns.
  score.endgame += kKingNearWeakPawn * count_bits(kBoardTables.king_attacks[king] & weak_enemy_pawns);
}

int king_attack_index(int count, int enemyDanger) {
  if (count == 0) return 0;
  // For example, a count of 5 and a danger of 60 give 4 + 60/25 = 6. The result is capped at the
  // table's last index.
  return std::min(count - 1 + enemyDanger / 25, kMaxAttackCount);
}

// Pawns of `colour` stuck behind a piece: weak ones held by an enemy piece,
// and any one behind any piece when the setting asks for it.
int blockade_penalty(const Position& pos, const PawnHashEntry& entry, int colour, int blockedPawnPenalty) {
  const Bitboard pawns = pos.bitboard(colour, kPawn);
  // Pieces of both colours, excluding every pawn.
  const Bitboard pieces = pos.all_pieces() & ~(pos.bitboard(kWhite, kPawn) | pos.bitboard(kBlack, kPawn));
  const Bitboard enemy_pieces = pieces & pos.occupancy[1 - colour];
  const int enemy = 1 - colour;
  // Own weak pawns on squares that pawns_forward yields from the enemy's pieces.
  int penalty = kWeakPawnBlockaded * count_bits(pawns & entry.weak_pawns & pawns_forward(enemy, enemy_pieces));
  // The second term counts pawns behind any piece of either colour. It is skipped when the setting
  // is zero.
  if (blockedPawnPenalty != 0) penalty += blockedPawnPenalty * count_bits(pawns & pawns_forward(enemy, pieces));
  return penalty;
}

}  // namespace

int piece_terms(const Position& pos, const PawnHashEntry& entry, const CastlingRights& castling, int dangerWhite,
                int dangerBlack, const EvaluationContext& context) {
  // Both views are built before scoring, and each accumulates its own score and attack count
  // independently.
  SideView sides[2] = {SideView(pos, kWhite, entry), SideView(pos, kBlack, entry)};
  for (SideView& side : sides) {
    side.knights();
    side.bishops();
    side.rooks(castling, context.root_side);
    side.queens();
    side.king();
  }
  // White's index combines white's attack count with the danger passed for black, and black's
  // index does the reverse.
  const int white_index = king_attack_index(sides[kWhite].attack_count, dangerBlack);
  const int black_index = king_attack_index(sides[kBlack].attack_count, dangerWhite);
  // Each side's table value is weighted by its piece_count plus three per queen, divided by nine.
  // For example, 4 pieces and one queen give 7/9 of the table value.
  const int attack = (pos.piece_count(kWhite) + 3 * pos.count(kWhite, kQueen)) * kKingAttack[white_index] / 9 -
                     (3 * pos.count(kBlack, kQueen) + pos.piece_count(kBlack)) * kKingAttack[black_index] / 9;
  // Black's penalty minus white's, so white's blocked pawns lower white's score.
  const int blockades = blockade_penalty(pos, entry, kBlack, context.blocked_pawn_penalty) -
                        blockade_penalty(pos, entry, kWhite, context.blocked_pawn_penalty);
  // The attack and blockade terms have no phase split and are added to both halves before taper
  // blends them by pos.phase.
  const int opening = sides[kWhite].score.opening - sides[kBlack].score.opening + attack + blockades;
  const int endgame = sides[kWhite].score.endgame - sides[kBlack].score.endgame + attack + blockades;
  return taper(opening, endgame, pos.phase);
}

}  // namespace velmora
