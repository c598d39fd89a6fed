/*
 * Reads games with PgnReader and builds two CSV texts in memory. One has a row per game with both
 * ratings and more than 20 plies; the other has a row per move for each game without a starting
 * FEN. Each move row replays the move on a copy and records its SAN, the FEN after it, piece
 * counts per colour and the pawn-file sets from file_pawns. Both files are written only after
 * every game has been read.
 */
#include "core/pgn_dump.h"

#include <cstdio>
#include <fstream>

#include "core/make_move.h"
#include "core/notation.h"
#include "core/pgn_reader.h"

namespace mq {

namespace {

// Pawns per file, a-file first.
struct FilePawns {
  int count[2][8] = {};
};

FilePawns file_pawns(const Board& b) {
  FilePawns f;
  for (int colour = 0; colour < 2; ++colour)
    for (Bitboard p = b.of(colour, kPawn); p; p &= p - 1) ++f.count[colour][7 - (lowest_square(p) & 7)];
  return f;
}

// The files a test holds for, as letters ("" when none).
template <typename Test>
std::string files_where(Test test) {
  std::string letters;
  for (int file = 0; file < 8; ++file)
    if (test(file)) letters += static_cast<char>('a' + file);
  return letters;
}

std::string pawn_file_sets(const Board& b) {
  const FilePawns f = file_pawns(b);
  // The bounds check lets the isolated test ask about files -1 and 8.
  auto has = [&f](int colour, int file) { return file >= 0 && file < 8 && f.count[colour][file] > 0; };
  auto doubled = [&f](int colour) { return files_where([&](int file) { return f.count[colour][file] > 1; }); };
  auto isolated = [&](int colour) {
    return files_where([&](int file) { return has(colour, file) && !has(colour, file - 1) && !has(colour, file + 1); });
  };
  // Semi-open means pawns of exactly one colour.
  const std::string semi_open = files_where([&](int file) { return has(kWhite, file) != has(kBlack, file); });
  const std::string open = files_where([&](int file) { return !has(kWhite, file) && !has(kBlack, file); });
  // The six sets always come in this order; an empty set leaves an empty field, as in ", , ".
  return ", " + doubled(kWhite) + ", " + doubled(kBlack) + ", " + isolated(kWhite) + ", " + isolated(kBlack) + ", " +
         semi_open + ", " + open;
}

std::string move_row(long game_number, int move_number, const Board& before, BitMove m, const Board& after,
                     int full_move) {
  char line[256];
  std::snprintf(line, sizeof line, "%ld, %d, %s, %s", game_number, move_number, san_text(before, m).c_str(),
                to_fen(after, full_move).c_str());
  std::string row = line;
  for (int colour = 0; colour < 2; ++colour) {
    std::snprintf(line, sizeof line, ", %d, %d, %d, %d, %d", count_bits(after.of(colour, kPawn)),
                  count_bits(after.of(colour, kKnight)), count_bits(after.of(colour, kBishop)),
                  count_bits(after.of(colour, kRook)), count_bits(after.of(colour, kQueen)));
    row += line;
  }
  return row + pawn_file_sets(after) + "\n";
}

}  // namespace

bool dump_pgn(const std::string& pgn_path, const std::string& folder, const BookSink& out,
              const ProgressSink& progress) {
  std::ifstream pgn(pgn_path);
  if (!pgn) {
    out("PGN file not found");
    return false;
  }
  char line[256];
  std::snprintf(line, sizeof line, "Parsing %s ...", pgn_path.c_str());
  out(line);
  std::string games = "GAME_NUM, WHITE, WHITE_ELO, BLACK, BLACK_ELO, RESULT, ECO\n";
  std::string moves =
      "GAME_NUM, MOVE_NUM, MOVE, FEN, WP, WN, WB, WR, WQ, BP, BN, BB, BR, BQ"
      ", WHITE_DOUBLED_FILES, BLACK_DOUBLED_FILES, WHITE_ISOLATED, BLACK_ISOLATED, SEMI_OPEN_FILES, OPEN_FILES\n";
  PgnReader reader(pgn);
  PgnGame game;
  long number = 0;
  while (reader.next(game)) {
    ++number;
    // One progress dot per 100 games.
    if (number % 100 == 0 && progress) progress(".");
    if (game.plies > 20 && game.has_white_elo && game.has_black_elo) {
      std::snprintf(line, sizeof line, "%ld, %s, %d, %s, %d, %d, %s\n", number, game.white.c_str(), game.white_elo,
                    game.black.c_str(), game.black_elo, game.result, game.eco.c_str());
      games += line;
    }
    // A game with a starting FEN still gets its games row, but no move rows, because replay starts
    // from the standard position.
    if (game.has_fen) continue;
    Board board = start_position();
    int full_move = 1;
    for (std::size_t i = 0; i < game.moves.size(); ++i) {
      const Board after = make_copy(board, game.moves[i]);
      // The counter rises before a Black move, so each FEN carries the move number after the move:
      // 1 after 1.e4, 2 after 1…e5.
      if (board.side == kBlack) ++full_move;
      moves += move_row(number, static_cast<int>(i) + 1, board, game.moves[i], after, full_move);
      board = after;
    }
  }
  // The newline ends the line of dots.
  if (number >= 100) out("");  // ends the progress line
  const std::string prefix = folder.empty() ? "" : folder + "/";
  // moves.csv is not attempted when games.csv cannot be written.
  const bool written = write_replacing(prefix + "games.csv", games) && write_replacing(prefix + "moves.csv", moves);
  out(written ? "\nDone" : "\nCannot write games.csv and moves.csv");
  return written;
}

}  // namespace mq
