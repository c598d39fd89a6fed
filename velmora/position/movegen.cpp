#include "position/movegen.h"

#include <algorithm>

#include "position/attacks_inline.h"

namespace velmora {
namespace {

constexpr Bitboard kFileA = 0x0101010101010101ULL;
constexpr Bitboard kFileH = kFileA << 7;
constexpr Bitboard kRank1 = 0xFFULL;
constexpr Bitboard kRank8 = kRank1 << 56;
constexpr Bitboard kRank3 = kRank1 << 16;
constexpr Bitboard kRank6 = kRank1 << 40;

// Everything one generation needs, computed once per call.
template <int Us>
class Generator {
 public:
  static constexpr int kThem = 1 - Us;
  // Pawn geometry seen from the mover.
  static constexpr int kForward = Us == kWhite ? 8 : -8;
  static constexpr Bitboard kLastRank = Us == kWhite ? kRank8 : kRank1;
  static constexpr Bitboard kDoubleStepRank = Us == kWhite ? kRank3 : kRank6;  // after the first step

  Generator(const Position& pos, const CheckInfo& check, bool allMoves, MoveList& list)
      : pos_(pos), check_(check), all_moves_(allMoves), list_(list), occ_(occupancy_of(pos)),
        king_(pos.king_square[Us]) {
    const Bitboard them_king =
        pos.king_square[kThem] == kNoSquare ? 0 : square_bit(pos.king_square[kThem]);
    // The opponent king is never a target: a position where it could be taken is not legal.
    base_targets_ = (allMoves ? ~pos.occupancy[Us] : pos.occupancy[kThem]) & ~them_king;
    capture_targets_ = pos.occupancy[kThem] & ~them_king;
    if (check.in_check()) {
      check_mask_ = square_bit(check.first) | (king_ == kNoSquare ? 0 : kBoardTables.between[king_][check.first]);
    }
  }

  void all_moves(const CastlingRights& castling, int epSquare) {
    if (!check_.double_check()) {
      find_pins();
      en_passant(epSquare);
      pawn_captures();
      if (all_moves_) pawn_pushes();
      knight_moves();
      slider_moves<kBishop>();
      slider_moves<kRook>();
      slider_moves<kQueen>();
    }
    king_moves();
    if (all_moves_ && !check_.in_check()) {
      castle(castling, kCastleKingSide);
      castle(castling, kCastleQueenSide);
    }
  }

  void king_moves() {
    if (king_ == kNoSquare) return;
    Occupancy occ = occ_;
    // In check the king must not step back along the checking line, so the
    // attacks are seen through the square it leaves.
    if (check_.in_check()) occ.toggle(king_);
    Bitboard targets = kBoardTables.king_attacks[king_] & base_targets_;
    while (targets) {
      const int to = pop_lowest_square(targets);
      if (!attacks_detail::attacked<kThem>(to, pos_, occ)) add(king_, to, kKingMove);
    }
  }

 private:
  void add(int from, int to, int type) {
    list_.add(make_move(from, to, type, piece_kind(pos_.board[to])));
  }

  void add_targets(int from, Bitboard targets, int type) {
    while (targets) add(from, pop_lowest_square(targets), type);
  }

  void add_pawn_move(int from, int to) {
    if (square_bit(to) & kLastRank) {
      const int captured = piece_kind(pos_.board[to]);
      // A promotion to a kind whose piece list is full is left out (only boards
      // set up by hand can hold ten pieces of a kind).
      for (int kind : {kBishop, kRook, kQueen, kKnight})
        if (pos_.counts[Us][kind - kPawn] < 10) list_.add(make_move(from, to, promotion_type(kind), captured));
    } else {
      add(from, to, kPawnMove);
    }
  }

  void find_pins() {
    if (king_ == kNoSquare) return;
    const Bitboard queens = pos_.pieces[kQueen - 1][kThem];
    Bitboard snipers = (kBoardTables.rook_lines[king_] & (pos_.pieces[kRook - 1][kThem] | queens)) |
                       (kBoardTables.bishop_lines[king_] & (pos_.pieces[kBishop - 1][kThem] | queens));
    while (snipers) {
      const int sniper = pop_lowest_square(snipers);
      const Bitboard between = kBoardTables.between[king_][sniper];
      const Bitboard blockers = between & occ_.all;
      if (blockers == 0 || (blockers & (blockers - 1)) || !(blockers & pos_.occupancy[Us])) continue;
      pinned_ |= blockers;
      pin_squares_[pin_count_] = lowest_square(blockers);
      pin_lines_[pin_count_++] = between | square_bit(sniper);
    }
  }

  // Squares a pinned piece may go to: the line between its pinner and the king.
  Bitboard pin_line(int square) const {
    for (int i = 0; i < pin_count_; ++i)
      if (pin_squares_[i] == square) return pin_lines_[i];
    return ~Bitboard{0};
  }

  Bitboard move_mask(int from) const {
    return (square_bit(from) & pinned_) ? pin_line(from) & check_mask_ : check_mask_;
  }

  void en_passant(int ep) {
    if (!is_board_square(ep) || rank_of(ep) != (Us == kWhite ? 5 : 2)) return;
    const int captured = ep - kForward;
    if (pos_.board[captured] != piece_code(kThem, kPawn) || pos_.board[ep] != 0) return;
    if (check_.in_check() && check_.first != captured) return;
    Bitboard capturers = kBoardTables.pawn_attacks[kThem][ep] & pos_.pieces[kPawn - 1][Us];
    while (capturers) {
      const int from = pop_lowest_square(capturers);
      if (king_ != kNoSquare && exposes_king(from, captured, ep)) continue;
      list_.add(make_move(from, ep, kEnPassant, kPawn));
    }
  }

  // Whether a slider reaches the king once both pawns have left their squares
  // and the capturer stands on the en-passant square: covers pins of the
  // capturer and the two pawns leaving one rank together.
  bool exposes_king(int from, int captured, int ep) const {
    Occupancy occ = occ_;
    occ.toggle(from);
    occ.toggle(captured);
    occ.toggle(ep);
    const Bitboard queens = pos_.pieces[kQueen - 1][kThem];
    const Bitboard rooks = pos_.pieces[kRook - 1][kThem] | queens;
    const Bitboard bishops = pos_.pieces[kBishop - 1][kThem] | queens;
    return (rook_attacks(king_, occ) & rooks) || (bishop_attacks(king_, occ) & bishops);
  }

  void pawn_captures() {
    const Bitboard pawns = pos_.pieces[kPawn - 1][Us];
    const Bitboard free_pawns = pawns & ~pinned_;
    const Bitboard targets = capture_targets_ & check_mask_;
    // Towards the a-file, then towards the h-file.
    constexpr int kLeft = Us == kWhite ? 7 : -9;
    constexpr int kRight = Us == kWhite ? 9 : -7;
    Bitboard left = shift(free_pawns & ~kFileA, kLeft) & targets;
    while (left) {
      const int to = pop_lowest_square(left);
      add_pawn_move(to - kLeft, to);
    }
    Bitboard right = shift(free_pawns & ~kFileH, kRight) & targets;
    while (right) {
      const int to = pop_lowest_square(right);
      add_pawn_move(to - kRight, to);
    }
    Bitboard pinned_pawns = pawns & pinned_;
    while (pinned_pawns) {
      const int from = pop_lowest_square(pinned_pawns);
      Bitboard to = kBoardTables.pawn_attacks[Us][from] & targets & pin_line(from);
      while (to) add_pawn_move(from, pop_lowest_square(to));
    }
  }

  void pawn_pushes() {
    const Bitboard empty = ~occ_.all;
    const Bitboard pawns = pos_.pieces[kPawn - 1][Us];
    const Bitboard single = shift(pawns & ~pinned_, kForward) & empty;
    Bitboard doubles = shift(single & kDoubleStepRank, kForward) & empty & check_mask_;
    Bitboard singles = single & check_mask_;
    while (singles) {
      const int to = pop_lowest_square(singles);
      add_pawn_move(to - kForward, to);
    }
    while (doubles) {
      const int to = pop_lowest_square(doubles);
      add(to - 2 * kForward, to, kPawnMove);
    }
    Bitboard pinned_pawns = pawns & pinned_;
    while (pinned_pawns) {
      const int from = pop_lowest_square(pinned_pawns);
      const int one = from + kForward;
      if (pos_.board[one] != 0) continue;
      const Bitboard allowed = move_mask(from);
      if (square_bit(one) & allowed) add_pawn_move(from, one);
      const int two = one + kForward;
      if ((square_bit(one) & kDoubleStepRank) && pos_.board[two] == 0 && (square_bit(two) & allowed))
        add(from, two, kPawnMove);
    }
  }

  void knight_moves() {
    Bitboard knights = pos_.pieces[kKnight - 1][Us] & ~pinned_;  // a pinned knight never moves
    const Bitboard targets = base_targets_ & check_mask_;
    while (knights) {
      const int from = pop_lowest_square(knights);
      add_targets(from, kBoardTables.knight_attacks[from] & targets, kKnightMove);
    }
  }

  template <int Kind>
  void slider_moves() {
    Bitboard sliders = pos_.pieces[Kind - 1][Us];
    while (sliders) {
      const int from = pop_lowest_square(sliders);
      Bitboard reach = Kind == kBishop ? bishop_attacks(from, occ_)
                       : Kind == kRook ? rook_attacks(from, occ_)
                                       : queen_attacks(from, occ_);
      reach &= base_targets_ & check_mask_;
      if (square_bit(from) & pinned_) reach &= pin_line(from);
      add_targets(from, reach, Kind);
    }
  }

  // King and rook go to the g- and f-files (king side) or c- and d-files.
  // Both destinations and everything between must be empty apart from the two
  // castling pieces, and no square the king stands on, crosses or reaches may
  // be attacked with both pieces lifted off the board.
  void castle(const CastlingRights& castling, int type) {
    const bool king_side = type == kCastleKingSide;
    if (!(king_side ? castling.king_side(Us) : castling.queen_side(Us))) return;
    const int rank = back_rank(Us);
    const int king_from = make_square(castling.king_file, rank);
    const int rook_from = make_square(king_side ? castling.king_side_file : castling.queen_side_file, rank);
    if (king_ != king_from || pos_.board[rook_from] != piece_code(Us, kRook)) return;
    const int king_to = make_square(king_side ? 6 : 2, rank);
    const int rook_to = make_square(king_side ? 5 : 3, rank);
    const Bitboard lifted = square_bit(king_from) | square_bit(rook_from);
    const Bitboard king_path = kBoardTables.between[king_from][king_to] | square_bit(king_to);
    const Bitboard must_be_empty = (king_path | kBoardTables.between[rook_from][rook_to] | square_bit(rook_to)) & ~lifted;
    if (occ_.all & must_be_empty) return;
    Occupancy occ = occ_;
    occ.toggle(king_from);
    occ.toggle(rook_from);
    Bitboard watched = king_path | square_bit(king_from);
    while (watched)
      if (attacks_detail::attacked<kThem>(pop_lowest_square(watched), pos_, occ)) return;
    list_.add(castling_move(type));
  }

  static Bitboard shift(Bitboard b, int by) { return by > 0 ? b << by : b >> -by; }

  const Position& pos_;
  const CheckInfo& check_;
  const bool all_moves_;
  MoveList& list_;
  const Occupancy occ_;
  const int king_;
  Bitboard base_targets_ = 0;     // empty or enemy squares (enemy only for captures)
  Bitboard capture_targets_ = 0;  // enemy pieces but the king
  Bitboard check_mask_ = ~Bitboard{0};  // in check: the checker and the squares between it and the king
  Bitboard pinned_ = 0;
  int pin_count_ = 0;
  int pin_squares_[8] = {};
  Bitboard pin_lines_[8] = {};
};

}  // namespace

void generate(const Position& pos, int side, const CheckInfo& check, const CastlingRights& castling, int epSquare,
              bool allMoves, MoveList& list) {
  list.clear();
  if (side == kWhite)
    Generator<kWhite>(pos, check, allMoves, list).all_moves(castling, epSquare);
  else
    Generator<kBlack>(pos, check, allMoves, list).all_moves(castling, epSquare);
}

int generate_king_moves(const Position& pos, int side, const CheckInfo& check, bool allMoves, MoveList& list) {
  list.clear();
  if (side == kWhite)
    Generator<kWhite>(pos, check, allMoves, list).king_moves();
  else
    Generator<kBlack>(pos, check, allMoves, list).king_moves();
  return list.count;
}

std::vector<Move> legal_moves(const EpdRecord& record) {
  MoveList list;
  generate(record.position, record.side, check_info(record.position, record.side), record.castling,
           record.en_passant, true, list);
  return {list.begin(), list.end()};
}

bool is_legal_move(const EpdRecord& record, Move move) {
  const std::vector<Move> moves = legal_moves(record);
  return std::find(moves.begin(), moves.end(), move) != moves.end();
}

}  // namespace velmora
