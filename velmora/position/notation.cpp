/*
 * Turns moves into text: coordinate strings, castling texts in three styles, and SAN. san_plain
 * builds SAN from the move alone, using its type letter, squares, capture byte and promotion
 * suffix. move_to_san adds the origin file, rank or square when other legal moves of the same type
 * reach the same square, which needs the record's legal moves. Castlings carry no squares, so
 * their text comes from the type alone or from the castling rights and the side.
 */
#include "position/notation.h"

#include <vector>

#include "position/movegen.h"

namespace velmora {
namespace {

// Indexed by move type: pawn-like types give no letter, the empty type gives "VIDE", and castlings
// give their SAN.
constexpr const char* kTypeLetters[14] = {"VIDE", "", "N", "B", "R", "Q", "K", "", "", "", "", "", "O-O", "O-O-O"};
constexpr const char* kPromotionSuffix[4] = {"=N", "=B", "=R", "=Q"};
constexpr char kPromotionLetters[4] = {'n', 'b', 'r', 'q'};

// Types above 13 give an empty string.
const char* type_letters(int type) { return type < 14 ? kTypeLetters[type] : ""; }

}  // namespace

std::string san_plain(Move move, bool longForm) {
  const int type = move_type(move);
  // Castlings and the empty move are written by their letters alone, e.g. "O-O-O" or "VIDE".
  if (!has_squares(move) || type == kEmptyMoveType) return type_letters(type);
  std::string text;
  const bool pawn_like = is_pawn_like(move);
  if (!pawn_like) text += type_letters(type);
  // Pawn captures, en passant included, name the origin file: "exd6".
  if (pawn_like && is_capture(move)) text += static_cast<char>('a' + file_of(move_from(move)));
  // Bishops and kings never need their square: a bishop pair stands on two
  // colours and there is one king.
  if (longForm && !pawn_like && type != kBishopMove && type != kKingMove) text += square_name(move_from(move));
  if (is_capture(move)) text += 'x';
  text += square_name(move_to(move));
  if (is_promotion(move)) text += kPromotionSuffix[type - kPromoteKnight];
  return text;
}

std::string castling_to_text(int type, const CastlingRights& castling, int side, int castleStyle) {
  const bool king_side = type == kCastleKingSide;
  const int rank = back_rank(side);
  switch (castleStyle) {
    case kCastleAsOO:
      return king_side ? "O-O" : "O-O-O";
    case kCastleAsKingTakesRook:
      // With king file 4 and king-side rook file 7, white gets "e1h1".
      return square_name(make_square(castling.king_file, rank)) +
             square_name(make_square(king_side ? castling.king_side_file : castling.queen_side_file, rank));
    default:
      // The king-step style always starts on the e-file and ends on g or c, whatever the king file
      // in the rights.
      return square_name(make_square(4, rank)) + square_name(make_square(king_side ? 6 : 2, rank));
  }
}

std::string move_to_coordinate(Move move, const CastlingRights& castling, int side, int castleStyle) {
  const int type = move_type(move);
  if (is_castling(move)) return castling_to_text(type, castling, side, castleStyle);
  std::string text;
  if (has_squares(move)) text = square_name(move_from(move)) + square_name(move_to(move));
  if (type == kEmptyMoveType) text += "VIDE";
  if (is_promotion(move)) text += kPromotionLetters[type - kPromoteKnight];
  return text;
}

std::string move_to_san(Move move, const EpdRecord& context) {
  const int type = move_type(move);
  // Only knight, bishop, rook and queen moves get disambiguation. Pawn moves, king moves,
  // promotions and castlings go straight to san_plain.
  if (type < kKnightMove || type > kQueenMove) return san_plain(move, false);
  Bitboard origins = 0;
  for (Move legal : legal_moves(context))
    if (has_squares(legal) && move_type(legal) == type && move_to(legal) == move_to(move))
      origins |= square_bit(move_from(legal));
  // The move's own origin is counted even when the legal list lacks it.
  origins |= square_bit(move_from(move));
  const int sources = count_bits(origins);
  if (sources == 1) return san_plain(move, false);
  // With three or more origins, san_plain's long form writes the square.
  if (sources > 2) return san_plain(move, true);
  const int from = move_from(move);
  const int other = lowest_square(origins & ~square_bit(from));
  std::string text = type_letters(type);
  // With two origins, a shared file calls for the rank digit and otherwise the file letter.
  // Knights on b1 and f3 going to d2 give "Nbd2", and rooks on a1 and a5 going to a3 give "R1a3".
  text += file_of(other) == file_of(from) ? static_cast<char>('1' + rank_of(from))
                                          : static_cast<char>('a' + file_of(from));
  if (is_capture(move)) text += 'x';
  return text + square_name(move_to(move));
}

}  // namespace velmora
