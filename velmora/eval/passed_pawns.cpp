// The value of one passed pawn with the board around it: pieces behind and
// in front of it, escorting and catching kings, connected far passers.
#include "eval/passer_tables.h"
#include "eval/pawn_masks.h"
#include "eval/phase_score.h"
#include "eval/pawn_terms.h"
#include "position/board_tables.h"

namespace velmora {
namespace {

// Indexed by the passer's relative rank and added when the own king stands next to it; the chain
// table replaces it when another own passed pawn defends the passer.
constexpr int kKingEscort[8] = {0, 0, 0, 0, 15, 60, 100, 0};
constexpr int kKingEscortPasserChain[8] = {0, 0, 10, 20, 50, 150, 200, 0};

constexpr int kOutsideMaterialBonus = 50;
constexpr int kConnectedFarPassers = 200;
constexpr int kConnectedFarPassersRookOnly = 400;
constexpr int kConnectedOpponentMaterial = 1000;
constexpr int kMinorPieceCap = 225;

bool heavy_piece(int code, int colour) {
  return code != 0 && piece_side(code) == colour && (piece_kind(code) == kRook || piece_kind(code) == kQueen);
}

// The first piece behind the pawn on its file.
void heavy_pieces_behind(const Position& pos, int square, int colour, PhaseScore& v) {
  const Bitboard behind = file_behind(colour, square) & pos.all_pieces();
  if (!behind) return;
  // For white the nearest piece behind is the highest set bit, since its behind squares lie on
  // lower ranks; for black it is the lowest.
  const int first = colour == kWhite ? 63 - __builtin_clzll(behind) : lowest_square(behind);
  const int code = pos.board[first];
  // An enemy rook or queen nearest behind cuts the value to 80%, an own one raises it to 110% and
  // adds 10; any other piece there changes nothing.
  if (heavy_piece(code, 1 - colour)) {
    v.scale(8, 10);
  } else if (heavy_piece(code, colour)) {
    v.scale(11, 10);
    v.add(10);
  }
}

void blockers(const Position& pos, int square, int colour, PhaseScore& v) {
  const int n = count_bits(file_ahead(colour, square) & pos.all_pieces());
  if (n == 0) return;
  // n counts every piece ahead on the file. With the front square empty the value keeps (10 - n)
  // tenths. When it is occupied, the value keeps 7 or 8 tenths and then (11 - n) tenths,
  // truncating at each step. Example: opening 100 with an enemy knight in front and nothing else
  // ahead gives 100 x 7 / 10 = 70, then 70 x 10 / 10 = 70.
  const int front = pos.board[square_ahead(colour, square)];
  if (front == 0) {
    v.scale(10 - n, 10);
    return;
  }
  const int f = piece_kind(front) == kKnight && piece_side(front) != colour ? 7 : 8;
  v.opening = (v.opening * f) / 10 * (11 - n) / 10;
  v.endgame = (v.endgame * f) / 10 * (11 - n) / 10;
}

bool defended_by_passer(const Position& pos, int square, int colour, const PawnHashEntry& entry) {
  // pawn_attacks of the other colour on the square gives the squares from which a pawn of `colour`
  // would capture there.
  return (kBoardTables.pawn_attacks[1 - colour][square] & pos.bitboard(colour, kPawn) & entry.passed_pawns) != 0;
}

bool single_rook_only(const Position& pos, int colour) {
  return pos.piece_count(colour) == 1 && pos.count(colour, kRook) == 1;
}

// Two passers side by side far up the board that the opponent's few pieces
// cannot hold.
bool connected_far_passers(const Position& pos, int square, int colour, const PawnHashEntry& entry) {
  const int enemy = 1 - colour;
  if (pos.material[enemy] > kConnectedOpponentMaterial || pos.count(enemy, kBishop) > 0) return false;
  if (!is_supported_pawn(pos, square, colour)) return false;
  const bool rook_only = single_rook_only(pos, colour);
  const Bitboard all = pos.all_pieces();
  // Relative ranks 6 and 7. With a single rook as the only piece, any partner there suffices;
  // otherwise the squares in front of both pawns must be empty.
  const Bitboard far_ranks = rank_mask(colour == kWhite ? 5 : 2) | rank_mask(colour == kWhite ? 6 : 1);
  for (Bitboard partners = entry.passed_pawns & pos.bitboard(colour, kPawn) & adjacent_files(file_of(square)) &
                           far_ranks;
       partners;) {
    const int partner = pop_lowest_square(partners);
    if (rook_only) return true;
    if (!(all & square_bit(square_ahead(colour, square))) && !(all & square_bit(square_ahead(colour, partner))))
      return true;
  }
  return false;
}

}  // namespace

int passer_value(const Position& pos, int square, int colour, int sideToMove, uint8_t& flag,
                 const PawnHashEntry& entry) {
  const int enemy = 1 - colour;
  const int rank = relative_rank(colour, square);
  const int queening = promotion_square(colour, square);
  const int steps = 7 - rank;
  const bool supported = is_supported_pawn(pos, square, colour);
  PhaseScore v = supported ? PhaseScore{kPasserSupportedOpening[rank], kPasserSupportedEndgame[rank]}
                      : PhaseScore{kPasserUnsupportedOpening[rank], kPasserUnsupportedEndgame[rank]};
  heavy_pieces_behind(pos, square, colour, v);
  blockers(pos, square, colour, v);
  if (supported && pos.piece_count(enemy) == 0) v.scale(3, 2);

  const uint8_t file_bit = static_cast<uint8_t>(1u << file_of(square));
  if (entry.outside_passers[colour] && !entry.outside_passers[enemy] && (entry.outside_passers[colour] & file_bit)) {
    PhaseScore outside{kOutsidePasserOpening[rank], kOutsidePasserEndgame[rank]};
    if (pos.material[colour] >= pos.material[enemy] && pos.count(colour, kPawn) > pos.count(enemy, kPawn))
      outside.add(kOutsideMaterialBonus);
    // With no enemy queens or pieces the outside bonus is added whole; otherwise it is divided by
    // their sum plus one.
    const int divisor = pos.count(enemy, kQueen) + pos.piece_count(enemy) + 1;
    v.opening += outside.opening / divisor;
    v.endgame += outside.endgame / divisor;
  }

  const int own_king = pos.king_square[colour];
  const int enemy_king = pos.king_square[enemy];
  const bool escorted = own_king != kNoSquare && distance(own_king, square) <= 1;
  if (escorted)
    v.add(defended_by_passer(pos, square, colour, entry) ? kKingEscortPasserChain[rank] : kKingEscort[rank]);

  // A rule-of-the-square test, applied only in the endgame phase. Example: a white pawn on e5
  // (steps 3) with black to move gives need 4. A black king on b7, at distance 3 from e8, then
  // scales the value to 80%.
  const int need = sideToMove == colour ? steps : steps + 1;
  const int king_steps = enemy_king == kNoSquare ? 8 : distance(enemy_king, queening);
  if (is_endgame_phase(pos.phase) && king_steps <= need) {
    v.scale(8, 10);
    if (pos.piece_count(colour) == 0 && pos.piece_count(enemy) > 0) v.scale(1, 2);
  }

  if (rank >= 5 && flag == 0 && (escorted || king_steps > need) && connected_far_passers(pos, square, colour, entry)) {
    v.add(single_rook_only(pos, colour) ? kConnectedFarPassersRookOnly : kConnectedFarPassers);
    flag = 1;
  }

  // The cap of 225 applies after every addition above.
  if (pos.count(colour, kKnight) + pos.count(colour, kBishop) > 0) {
    if (v.opening > kMinorPieceCap) v.opening = kMinorPieceCap;
    if (v.endgame > kMinorPieceCap) v.endgame = kMinorPieceCap;
  }
  return v.blended(pos.phase);
}

}  // namespace velmora
