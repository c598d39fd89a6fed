/*
 * Scores the engine's openings in a PGN file. The file is first counted, which reports its size
 * and stops early on an empty or unreadable file. Then PgnReader reads it again game by game. Each
 * decided game of at least ten plies in which a player's name contains "velmora", in any case,
 * adds to a Tally keyed by its opening moves plus the engine's colours. The tallies become scores
 * from the engine's side, are summed into totals and are listed per opening, white keys before
 * black.
 */
#include "book/pgn_statistics.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <vector>

#include "book/pgn_reader.h"
#include "position/make_move.h"
#include "position/notation.h"

namespace velmora {
namespace {

constexpr std::size_t kMinimumPlies = 10;

struct Tally {
  bool engine_white = false;  // self-play games count as the engine's white games
  int games = 0;
  int white_wins = 0;
  int draws = 0;
};

// Wins, losses and draws from the engine's side of the board.
struct Score {
  int wins = 0;
  int losses = 0;
  int draws = 0;
  int games() const { return wins + losses + draws; }
  // Draws count half: 2 wins and 1 draw in 5 games give (2 + 0.5) * 100 / 5 = 50.0.
  double percent() const { return (wins + draws * 0.5) * 100 / games(); }
};

bool engine_plays(const std::string& name) {
  std::string upper;
  for (char c : name) upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return upper.find("VELMORA") != std::string::npos;
}

Score engine_score(const Tally& tally, bool white) {
  // Only 1-0, 0-1 and 1/2-1/2 games are tallied, so the rest are black wins: 5 games with 2 white
  // wins and 1 draw leave 2.
  const int blackWins = tally.games - tally.white_wins - tally.draws;
  return white ? Score{tally.white_wins, blackWins, tally.draws} : Score{blackWins, tally.white_wins, tally.draws};
}

void add(Score& total, const Score& part) {
  total.wins += part.wins;
  total.losses += part.losses;
  total.draws += part.draws;
}

std::string total_line(const char* head, const Score& score) {
  // Empty for no games, which also keeps percent() from dividing by zero.
  if (score.games() == 0) return "";
  char text[128];
  std::snprintf(text, sizeof text, "%s%5.1lf%% (+%02d -%02d =%02d)\n", head, score.percent(), score.wins,
                score.losses, score.draws);
  return text;
}

// The opening's moves in SAN, then " w" and/or " b" for the engine's colours.
std::string opening_key(const PgnGame& game, int plies, const std::string& marker) {
  std::string key;
  EpdRecord position = game.start;
  const std::size_t count = plies < 0 ? game.moves.size() : std::min<std::size_t>(plies, game.moves.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) key += ' ';
    key += move_to_san(game.moves[i].move, position);
    apply_move(position, game.moves[i].move);
  }
  return key + marker;
}

}  // namespace

std::string pgn_statistics(const std::string& pgnFile, int plies, const MessageOut& out) {
  emit(out, "=> Reading games in file '" + pgnFile + "'\n");
  const std::optional<int> games = count_pgn_games(pgnFile);
  if (!games || *games == 0) {
    emit(out, "No games found in file " + pgnFile + " !\n");
    return "";
  }
  emit(out, "=> " + std::to_string(*games) + " games found in '" + pgnFile + "'\n");
  emit(out, "=> Extracting positions from '" + pgnFile + "'\n");
  std::map<std::string, Tally> openings;
  PgnReader reader(pgnFile);
  PgnGame game;
  // At least ten moves are read even for a shorter key, so the ten-ply minimum can be checked:
  // with plies 4 the reader still reads 10.
  const std::size_t needed = plies < 0 ? SIZE_MAX : std::max<std::size_t>(plies, kMinimumPlies);
  for (PgnReader::Outcome outcome; (outcome = reader.Next(game, out, needed)) != PgnReader::Outcome::kEnd;) {
    if (outcome != PgnReader::Outcome::kRead || game.moves.size() < kMinimumPlies) continue;
    const bool decided = game.result == "1-0" || game.result == "0-1" || game.result == "1/2-1/2";
    std::string marker = engine_plays(game.white) ? " w" : "";
    if (engine_plays(game.black)) marker += " b";
    if (marker.empty() || !decided) continue;
    // The marker in the key keeps the engine's white and black games with the same moves apart.
    Tally& tally = openings[opening_key(game, plies, marker)];
    // Self-play gives the marker " w b", whose second character is 'w', so it counts as a white
    // game.
    tally.engine_white = marker[1] == 'w';
    ++tally.games;
    tally.white_wins += game.result == "1-0";
    tally.draws += game.result == "1/2-1/2";
  }
  Score all, withWhite, withBlack;
  std::vector<std::pair<std::string, Score>> white, black;
  for (const auto& [key, tally] : openings) {
    const bool isWhite = tally.engine_white;
    const Score score = engine_score(tally, isWhite);
    add(all, score);
    add(isWhite ? withWhite : withBlack, score);
    (isWhite ? white : black).emplace_back(key, score);
  }
  std::string text = total_line("Velmora scored ", all) + total_line("With WHITE     ", withWhite) +
                     total_line("With BLACK     ", withBlack);
  std::string lines;
  for (auto* group : {&white, &black}) {
    // Within each colour, keys are listed in descending string order.
    std::sort(group->begin(), group->end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [key, score] : *group) {
      char line[64];
      std::snprintf(line, sizeof line, "%5.1lf%% (%3d games) ", score.percent(), score.games());
      if (!lines.empty()) lines += "\n";
      // Opening lines are joined by newlines with none after the last. They follow the total
      // lines, each of which ends in one.
      lines += line + key;
    }
  }
  return text + lines;
}

}  // namespace velmora
