/*
 * Tests the PGN reader on files written into a scratch directory. For each file it checks which
 * games Next() reads, how many moves each game has, and what messages it prints. read_all drives
 * the reader to its end and turns each outcome into a move count, with -1 for a game that was not
 * read. The malformed-game table appends a known good game after each broken one, which shows that
 * the reader recovers and goes on. Game counting and engine-name matching are checked on their
 * own.
 */
#include "book/pgn_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book_test_support.h"

namespace velmora {
namespace {

using testing::Printed;
using testing::ScratchDir;
using testing::write_bytes;

// Writes the seven tags in their fixed order. Each default can be overridden, and the malformed
// cases splice or cut pieces of this text.
std::string tags(const std::string& white = "Anna", const std::string& black = "Boris",
                 const std::string& result = "1-0") {
  return "[Event \"Club\"]\n[Site \"Here\"]\n[Date \"2006.01.02\"]\n[Round \"1\"]\n[White \"" + white +
         "\"]\n[Black \"" + black + "\"]\n[Result \"" + result + "\"]\n";
}

// A complete four-move game followed by a blank line. Every expected list ends with 4 when this
// game is appended.
const std::string kGoodGame = tags() + "\n1. d4 d5 2. c4 e6 1-0\n\n";

struct Read {
  std::vector<int> moves;  // per game: moves read, -1 when not read
  std::string messages;
};

// Each call uses a fresh scratch directory and reader, so cases cannot leak state into each other.
// Everything printed while reading ends up in `messages`.
Read read_all(const std::string& text) {
  ScratchDir dir;
  write_bytes(dir.file("games.pgn"), text);
  PgnReader reader(dir.file("games.pgn"));
  Printed printed;
  Read read;
  PgnGame game;
  // Any outcome other than kRead and kEnd counts as a game that was skipped.
  for (PgnReader::Outcome outcome; (outcome = reader.Next(game, printed.out())) != PgnReader::Outcome::kEnd;) {
    read.moves.push_back(outcome == PgnReader::Outcome::kRead ? static_cast<int>(game.moves.size()) : -1);
  }
  read.messages = printed.all();
  return read;
}

TEST(PgnReader, ReadsTagsMovesAnnotationsAndTheFenStart) {
  const std::string text = "[Event \"Open\"]\n[Site \"Paris\"]\n[Date \"2001.??.??\"]\n[Round \"\"]\n"
                           "[White \"Anna\"]\n[Black \"Boris\"]\n[result \"0-1\"]\n[WhiteElo \"2310\"]\n"
                           "[BlackElo \"x\"]\n[EventDate \"2001.05.06\"]\n"
                           "[FEN \"4k3/8/8/8/8/8/4P3/4K3 b - - 0 1\"]\n\n"
                           "1... Kd7 2. e4!? {a comment (with a bracket} Ke6?? 3. e5 $1 (3. Kd2 Kd6) Kxe5 0-1\n";
  ScratchDir dir;
  write_bytes(dir.file("one.pgn"), text);
  PgnReader reader(dir.file("one.pgn"));
  PgnGame game;
  Printed printed;
  ASSERT_EQ(reader.Next(game, printed.out()), PgnReader::Outcome::kRead) << printed.all();
  EXPECT_EQ(printed.all(), "");
  EXPECT_EQ(game.event, "Open");
  EXPECT_EQ(game.site, "Paris");
  EXPECT_EQ(game.date, "2001.05.06");
  EXPECT_EQ(game.round, "");
  EXPECT_EQ(game.white, "Anna");
  EXPECT_EQ(game.black, "Boris");
  EXPECT_EQ(game.result, "0-1");
  EXPECT_EQ(game.white_elo, 2310);
  EXPECT_EQ(game.black_elo, 0);
  EXPECT_EQ(game.start.side, kBlack);
  ASSERT_EQ(game.moves.size(), 5u);
  const int annotations[] = {0, 32, 2, 0, 0};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(game.moves[i].annotation, annotations[i]) << i;
  EXPECT_EQ(reader.Next(game, printed.out()), PgnReader::Outcome::kEnd);
}

// Each malformed game is followed by a good one, which must still be read.
TEST(PgnReader, MalformedGamesCostOnlyThemselves) {
  // longMoveText is sixty comments of 900 characters, each on its own line. The move text as a
  // whole is about 54,000 characters, yet no single line is long. This separates the "move text is
  // too long" case from the "cut" case that uses one long line.
  const std::string longValue(2000, 'x');
  std::string longMoveText;
  for (int i = 0; i < 60; ++i) longMoveText += "{" + std::string(900, 'c') + "}\n";
  struct Case {
    const char* name;
    std::string text;
    std::vector<int> moves;
    std::string message;  // found in the messages; empty: none at all
  };
  const Case cases[] = {
      {"over-long tag line", "[Event \"" + longValue + "\"]\n" + tags().substr(tags().find('\n') + 1) + "\n1. e4 e5\n\n",
       {-1}, "its Event tag line is too long"},
      {"over-long optional tag", tags() + "[Annotator \"" + longValue + "\"]\n\n1. e4 e5\n\n", {-1}, "too long"},
      {"over-long move line", tags() + "\n1. e4 e5 2. Nf3 {" + longValue + "} Nc6\n3. Bb5\n\n", {3}, "cut"},
      {"over-long move text", tags() + "\n1. e4 e5\n" + longMoveText + "2. Nf3\n\n", {2}, "move text is too long"},
      {"broken tag", tags().replace(tags().find("Anna\""), 5, "Anna") + "\n1. e4\n\n", {-1}, "[White tag broken"},
      {"missing Site tag", tags().erase(tags().find("[Site"), 14) + "\n1. e4\n\n", {-1}, "[Site"},
      {"misplaced tags", "[Event \"a\"]\n[Date \"b\"]\n[Site \"c\"]\n" + tags().substr(tags().find("[Round")) + "\n1. e4\n\n",
       {-1}, "[Site"},
      {"bad FEN", tags() + "[FEN \"8/8/8 w - -\"]\n\n1. e4\n\n", {-1}, "FEN tag"},
      {"broken FEN tag", tags() + "[FEN \"8/8/8/8/8/8/8/K6k w - -]\n\n1. Kb1\n\n", {-1}, "FEN tag"},
      {"unclosed comment", tags() + "\n1. e4 e5 {never closed 2. Nf3 Nc6\n\n", {2}, "unclosed comment"},
      {"unclosed variation", tags() + "\n1. e4 (1. d4 d5 2. c4 e5\n\n", {1}, "unclosed variation"},
      {"illegal move", tags() + "\n1. e4 e5 2. Ke3 Nc6\n\n", {2}, "A Move (Ke3) can not be imported in :\n"},
      {"zero castling and e.p.",
       tags() + "\n1. e4 Nf6 2. e5 d5 3. exd6 e.p. e6 4. Nf3 Be7 5. Bc4 0-0 6. 0-0! Nc6 7. d4 ep 1-0\n\n", {13}, ""},
      {"no blank line before the next game", tags() + "\n1. e4 e5 1-0\n", {2}, ""},
      {"no move text", tags() + "\n", {-1}, ""},
      {"file ends inside the tags", "[Event \"x\"]\n[Site \"y\"]\n", {-1}, "[Date"},
      {"binary junk", std::string("\0\x01\xff[Ev\n\x80\x90\n", 10), {}, ""},
  };
  for (const Case& c : cases) {
    // These two inputs end in the middle of a game, so no good game is appended. The binary input
    // is expected to yield no game at all.
    const bool endsTheFile = std::string(c.name) == "file ends inside the tags" || std::string(c.name) == "binary junk";
    const Read read = read_all(c.text + (endsTheFile ? "" : kGoodGame));
    std::vector<int> expected = c.moves;
    if (!endsTheFile) expected.push_back(4);
    EXPECT_EQ(read.moves, expected) << c.name << "\n" << read.messages;
    // An empty expected message means the reader must print nothing at all. Otherwise the message
    // only has to appear somewhere in the output.
    if (c.message.empty()) {
      EXPECT_EQ(read.messages, "") << c.name;
    } else {
      EXPECT_NE(read.messages.find(c.message), std::string::npos) << c.name << "\n" << read.messages;
    }
  }
}

// The file holds two good games, a stray EventDate line, and a trailing tag block with no moves;
// the expected count is 3. An absent file and an empty name both give no count rather than zero.
TEST(PgnReader, CountsTheGamesItWillRead) {
  ScratchDir dir;
  write_bytes(dir.file("games.pgn"), kGoodGame + "[EventDate \"x\"]\n" + kGoodGame + tags());
  EXPECT_EQ(count_pgn_games(dir.file("games.pgn")), 3);
  EXPECT_EQ(count_pgn_games(dir.file("missing.pgn")), std::nullopt);
  EXPECT_EQ(count_pgn_games(dir.file("")), std::nullopt);
}

// The expected matches ignore case and accept an optional "Deep" prefix and a version after a
// space. Any other text before or after the name is rejected.
TEST(PgnReader, KnowsTheEngineByTheNameItWrites) {
  for (const char* name : {"Velmora", "velmora", "Velmora 3.5.1", "DeepVelmora 3.5.1", "DEEPVELMORA"}) {
    EXPECT_TRUE(is_engine_player(name)) << name;
  }
  for (const char* name : {"", "Velmoraz", "Velmora fan", "Anti-Velmora", "Boris"}) EXPECT_FALSE(is_engine_player(name)) << name;
}

}  // namespace
}  // namespace velmora
