/*
 * Plays and takes back moves for a colour given at compile time, changing the position only
 * through the add, take and shift helpers. make toggles the side key, removes any captured piece,
 * then moves the mover's pieces according to the move type. unmake mirrors this: it puts the
 * mover's pieces back and then restores the captured piece on the square that is now free.
 * Castling squares come from the rights passed in, so unmake must receive the same rights that
 * make was given.
 */
#pragma once
// The make and unmake routines with the colour as a template argument, for
// the public wrappers and for callers that recurse per colour (perft).
#include <string>

#include "position/diagnostics.h"
#include "position/notation.h"
#include "position/piece_updates.h"

namespace velmora::make_detail {

using piece_updates::add_piece;
using piece_updates::shift_piece;
using piece_updates::take_piece;

// Texts of the messages, per colour: unknown move type in make, unknown
// captured kind in make and in unmake.
struct ErrorTexts {
  const char* bad_type;
  const char* bad_capture_make;
  const char* bad_capture_unmake;
};
// Indexed by the moving colour, kWhite first.
constexpr ErrorTexts kErrorTexts[2] = {
    {"move %s is illegal in makemove_BLANC\n", "illegal piece %d \n", "illegal piece %d in unmakemove_BLANC\n"},
    {"move %s is illegal in makemove_NOIR\n", "illegal piece %d", "illegal piece %d inconnue"},
};

// Replaces the two characters starting at the first '%' with the value, so each format must hold
// exactly one two-character placeholder such as %s or %d.
[[gnu::cold, gnu::noinline]] inline void report_formatted(const char* format, const std::string& value) {
  std::string text = format;
  const size_t at = text.find('%');
  text.replace(at, 2, value);
  report(text);
}

struct CastlingSquares {
  int king_from, rook_from, king_to, rook_to;
};

inline CastlingSquares castling_squares(int side, int type, const CastlingRights& castling) {
  const int rank = back_rank(side);
  const bool king_side = type == kCastleKingSide;
  // The king always ends on the g or c file and the rook on the f or d file, whatever files they
  // started on; the starting files come from the rights.
  return {make_square(castling.king_file, rank),
          make_square(king_side ? castling.king_side_file : castling.queen_side_file, rank),
          make_square(king_side ? 6 : 2, rank), make_square(king_side ? 5 : 3, rank)};
}

constexpr bool is_known_capture(int captured) { return captured >= kPawn && captured <= kQueen; }

template <int Us>
inline void make(Position& pos, Move move, const CastlingRights& castling) {
  constexpr int kThem = 1 - Us;
  // The key is toggled before the empty-move return, so a null move still flips the side to move
  // in the hash, and unmake toggles it back the same way.
  pos.key ^= kZobrist.side;
  const int type = move_type(move);
  if (type == kEmptyMoveType) return;
  // Any type above the castling types is reported and nothing else changes; only the side key has
  // been flipped.
  if (type > kCastleQueenSide) {
    report_formatted(kErrorTexts[Us].bad_type, san_plain(move, true));
    return;
  }
  const int from = move_from(move);
  const int to = move_to(move);
  const int captured = move_captured(move);
  // The captured piece goes first, so the destination square is empty when the mover lands on it.
  if (captured != 0) {
    if (!is_known_capture(captured))
      report_formatted(kErrorTexts[Us].bad_capture_make, std::to_string(captured));
    else if (type == kEnPassant)
      take_piece<kThem>(pos, Us == kWhite ? to - 8 : to + 8, kPawn);
    else
      take_piece<kThem>(pos, to, captured);
  }
  switch (type) {
    case kPawnMove: case kKnightMove: case kBishopMove: case kRookMove: case kQueenMove: case kKingMove:
      shift_piece<Us>(pos, from, to, type);  // these types equal the moving kind
      break;
    case kEnPassant:
      shift_piece<Us>(pos, from, to, kPawn);
      break;
    case kPromoteKnight: case kPromoteBishop: case kPromoteRook: case kPromoteQueen:
      take_piece<Us>(pos, from, kPawn);
      add_piece<Us>(pos, to, promotion_kind(type));
      break;
    case kCastleKingSide: case kCastleQueenSide: {
      // Both pieces leave before either lands: in Chess960 a destination can be
      // the other piece's origin.
      const CastlingSquares s = castling_squares(Us, type, castling);
      take_piece<Us>(pos, s.king_from, kKing);
      take_piece<Us>(pos, s.rook_from, kRook);
      add_piece<Us>(pos, s.king_to, kKing);
      add_piece<Us>(pos, s.rook_to, kRook);
      break;
    }
  }
}

template <int Us>
inline void unmake(Position& pos, Move move, const CastlingRights& castling) {
  constexpr int kThem = 1 - Us;
  pos.key ^= kZobrist.side;
  const int type = move_type(move);
  if (type == kEmptyMoveType) return;
  const int from = move_from(move);
  const int to = move_to(move);
  switch (type) {
    // The mover goes back first, which empties the destination before the captured piece is
    // restored there below.
    case kPawnMove: case kKnightMove: case kBishopMove: case kRookMove: case kQueenMove: case kKingMove:
      shift_piece<Us>(pos, to, from, type);
      break;
    case kEnPassant:
      shift_piece<Us>(pos, to, from, kPawn);
      break;
    case kPromoteKnight: case kPromoteBishop: case kPromoteRook: case kPromoteQueen:
      take_piece<Us>(pos, to, promotion_kind(type));
      add_piece<Us>(pos, from, kPawn);
      break;
    case kCastleKingSide: case kCastleQueenSide: {
      const CastlingSquares s = castling_squares(Us, type, castling);
      take_piece<Us>(pos, s.king_to, kKing);
      take_piece<Us>(pos, s.rook_to, kRook);
      add_piece<Us>(pos, s.king_from, kKing);
      add_piece<Us>(pos, s.rook_from, kRook);
      // A castling carries no capture, so the capture step is skipped.
      return;
    }
    default:
      return;  // make reported it and changed nothing else
  }
  // As in make, an en-passant pawn is restored behind the destination and any other capture on it.
  const int captured = move_captured(move);
  if (captured == 0) return;
  if (!is_known_capture(captured))
    report_formatted(kErrorTexts[Us].bad_capture_unmake, std::to_string(captured));
  else if (type == kEnPassant)
    add_piece<kThem>(pos, Us == kWhite ? to - 8 : to + 8, kPawn);
  else
    add_piece<kThem>(pos, to, captured);
}

}  // namespace velmora::make_detail
