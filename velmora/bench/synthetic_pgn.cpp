// Writes a collection of random legal games in PGN, for measuring the book
// builder on large inputs: velmora_synthetic_pgn GAMES FILE [SEED].
// The first moves are drawn from a few candidates only, so that games share
// their openings the way real collections do.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "position/board_tables.h"
#include "position/make_move.h"
#include "position/movegen.h"
#include "position/notation.h"

namespace {

using namespace velmora;

// For this many opening plies, each move is drawn from at most kOpeningChoices of the legal moves.
constexpr int kSharedOpeningPlies = 8;
constexpr int kOpeningChoices = 3;

// Returns the movetext of one random game and reports its number of plies through `plies`.
std::string random_game(std::mt19937& random, const EpdRecord& start, int& plies) {
  EpdRecord position = start;
  std::string text;
  // Games aim for 30 to 90 plies.
  const int length = 30 + static_cast<int>(random() % 61);
  for (plies = 0; plies < length; ++plies) {
    const std::vector<Move> moves = legal_moves(position);
    // With no legal move the game ends early.
    if (moves.empty()) break;
    // During the shared opening only the first three moves legal_moves lists can be drawn, so the
    // openings repeat only as far as that list's order is the same for a given position.
    const std::size_t choices = plies < kSharedOpeningPlies ? std::min<std::size_t>(kOpeningChoices, moves.size())
                                                            : moves.size();
    const Move move = moves[random() % choices];
    // A move number precedes every even ply; this assumes the start has white to move.
    if (plies % 2 == 0) text += std::to_string(plies / 2 + 1) + ". ";
    // About one move in fifty carries a "!" annotation.
    text += move_to_san(move, position) + (random() % 50 == 0 ? "!" : "") + " ";
    // Breaks the movetext after every sixteenth ply.
    if (plies % 16 == 15) text += "\n";
    apply_move(position, move);
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s GAMES FILE [SEED]\n", argv[0]);
    return 2;
  }
  init_board_tables();
  // A count that does not parse gives 0, which writes an empty file.
  const long games = std::strtol(argv[1], nullptr, 10);
  std::FILE* out = std::fopen(argv[2], "w");
  if (out == nullptr) {
    std::perror(argv[2]);
    return 1;
  }
  // Without a seed the run uses 1, so the same arguments always produce the same file.
  std::mt19937 random(argc > 3 ? static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10)) : 1u);
  EpdRecord start;
  parse_epd(start, kStartFen, true);
  const char* const results[] = {"1-0", "0-1", "1/2-1/2"};
  for (long game = 1; game <= games; ++game) {
    int plies = 0;
    const std::string moves = random_game(random, start, plies);
    // The result is drawn on its own and does not depend on the moves played.
    const char* result = results[random() % 3];
    // About one game in ten gets the engine's name as White. Black is "Player N" with N = game %
    // 97, so names repeat.
    const bool engine = random() % 10 == 0;
    std::fprintf(out,
                 "[Event \"Synthetic\"]\n[Site \"Here\"]\n[Date \"2006.01.02\"]\n[Round \"%ld\"]\n"
                 "[White \"%s\"]\n[Black \"Player %ld\"]\n[Result \"%s\"]\n\n%s%s\n\n",
                 game, engine ? "Velmora 3.5.1" : "Someone", game % 97, result, moves.c_str(), result);
  }
  // fclose also reports buffered writes that failed.
  return std::fclose(out) == 0 ? 0 : 1;
}
