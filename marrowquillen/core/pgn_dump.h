#pragma once
// "dumppgn": the games of a PGN file as two CSV tables for analysis,
// "games.csv" (players, ratings, result, opening code) and "moves.csv"
// (every position with its material and pawn-file sets).
#include <string>

#include "core/book.h"

namespace mq {

// Writes both tables into `folder`; false (and nothing written) when the PGN
// file cannot be opened.
bool dump_pgn(const std::string& pgn_path, const std::string& folder, const BookSink& out,
              const ProgressSink& progress = {});

}  // namespace mq
