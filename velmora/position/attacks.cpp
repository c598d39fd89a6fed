/*
 * Out-of-line attack queries: each picks the template instance for the side at run time and, when
 * no occupancy is passed, builds one from the position with occupancy_of before calling into
 * attacks_detail.
 */
#include "position/attacks_inline.h"
#include "position/movegen.h"

namespace velmora {

Bitboard attackers_by(int side, int square, const Position& pos) {
  return side == kWhite ? attacks_detail::attackers<kWhite>(square, pos, occupancy_of(pos))
                        : attacks_detail::attackers<kBlack>(square, pos, occupancy_of(pos));
}

Bitboard attackers_by_white(int square, const Position& pos) { return attackers_by(kWhite, square, pos); }
Bitboard attackers_by_black(int square, const Position& pos) { return attackers_by(kBlack, square, pos); }

// The caller's occupancy is used for the slider lookups instead of one built from pos.
bool attacked_by(int side, int square, const Position& pos, const Occupancy& occ) {
  return side == kWhite ? attacks_detail::attacked<kWhite>(square, pos, occ)
                        : attacks_detail::attacked<kBlack>(square, pos, occ);
}

bool attacked_by(int side, int square, const Position& pos) {
  return attacked_by(side, square, pos, occupancy_of(pos));
}

bool attacked_by_white(int square, const Position& pos) { return attacked_by(kWhite, square, pos); }
bool attacked_by_black(int square, const Position& pos) { return attacked_by(kBlack, square, pos); }

// `side` names the king tested; its checkers are searched among the other side's pieces.
CheckInfo check_info(const Position& pos, int side) {
  return side == kWhite ? attacks_detail::checkers_of<kWhite>(pos) : attacks_detail::checkers_of<kBlack>(pos);
}

// The record's side is the side whose king is tested.
bool in_check(const EpdRecord& record) { return check_info(record.position, record.side).in_check(); }

}  // namespace velmora
