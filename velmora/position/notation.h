#pragma once
// Moves as text: coordinate notation for the protocols, SAN for logs, PGN
// and EPD, and the parser that reads either form against the legal moves.
#include <string>

#include "position/move.h"
#include "position/position.h"

namespace velmora {

// How castlings are written in coordinate notation.
enum CastleStyle : int {
  kCastleAsKingStep = 0,      // e1g1, e1c1 (standard array only)
  kCastleAsOO = 1,            // O-O, O-O-O
  kCastleAsKingTakesRook = 2, // king square then rook square, e.g. e1h1
};

// Annotation codes returned by parse_move.
enum Annotation : int {
  kNoAnnotation = 0,
  kMistake = 1,        // ?
  kBlunder = 2,        // ??
  kGoodMove = 4,       // !
  kBrilliant = 8,      // !!
  kDubious = 16,       // ?!
  kInteresting = 32,   // !?
};

// from and to square names, then a promotion letter; "VIDE" for the empty
// move; castlings in the given style for the side that castles.
std::string move_to_coordinate(Move move, const CastlingRights& castling, int side, int castleStyle);

// A castling (type 12 or 13) in the given style.
std::string castling_to_text(int type, const CastlingRights& castling, int side, int castleStyle);

// SAN without check marks, with the file or rank disambiguation of knight,
// bishop, rook and queen moves that the legal moves of the position require.
std::string move_to_san(Move move, const EpdRecord& context);

// SAN without disambiguation, or with the from-square (longForm) for knight,
// rook and queen moves.
std::string san_plain(Move move, bool longForm);

// Reads SAN ("Nbd2", "exd6 e.p.", "e8=Q", "O-O", "0-0") or coordinate text
// ("e2e4", "e7e8q", "e1h1") against the legal moves of the context. Fails
// unless exactly one legal move matches. A trailing !, ?, !!, ??, !? or ?!
// sets the annotation.
bool parse_move(const EpdRecord& context, const std::string& text, Move& move, int& annotation);

}  // namespace velmora
