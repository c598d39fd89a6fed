// The book file built from a small PGN fixture, byte by byte; probing it;
// damaged books and PGN files; the CSV export.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "core/book.h"
#include "core/make_move.h"
#include "core/notation.h"
#include "core/pgn_dump.h"
#include "core/pgn_reader.h"

namespace mq {
namespace {

namespace fs = std::filesystem;

const std::string kFixture = std::string(MQ_TEST_DATA) + "/book/master_games.pgn";

// The first game of the fixture: both players 2600, 40 plies, "1-0".
const char* const kFirstGame[] = {"e4",  "e5",  "Nf3", "Nc6", "Bb5", "a6",  "Ba4",  "Nf6", "O-O", "Be7",
                                  "Re1", "b5",  "Bb3", "d6",  "c3",  "O-O", "h3",   "Nb8", "d4",  "Nbd7",
                                  "Nbd2", "Bb7", "Bc2", "Re8", "Nf1", "Bf8", "Ng3", "g6",  "a4",  "c5",
                                  "d5",  "c4",  "Bg5", "h6",  "Be3", "Nc5", "Qd2",  "h5",  "Bg5", "Be7"};

struct TempFolder {
  fs::path path = fs::temp_directory_path() / ("mq_book_" + std::to_string(::getpid()));
  TempFolder() { fs::create_directories(path); }
  ~TempFolder() { fs::remove_all(path); }
  std::string file(const char* name) const { return (path / name).string(); }
};

std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::uint32_t u32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
  return v;
}

struct Lines {
  std::vector<std::string> lines;
  BookSink sink() {
    return [this](const std::string& l) { lines.push_back(l); };
  }
  bool has(const std::string& text) const {
    for (const std::string& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST(PgnReader, ReadsTagsMovesCommentsAndVariations) {
  std::ifstream in(kFixture);
  PgnReader reader(in);
  PgnGame g;
  ASSERT_TRUE(reader.next(g));
  EXPECT_EQ(g.white, "Anders, Tomas");
  EXPECT_EQ(g.black, "Brel, Ivo");
  EXPECT_EQ(g.white_elo, 2600);
  EXPECT_EQ(g.result, 2);
  EXPECT_EQ(g.eco, "C95");
  ASSERT_EQ(g.plies, 40);
  Board b = start_position();
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(san_text(b, g.moves[static_cast<std::size_t>(i)]), kFirstGame[i]) << i;
    b = make_copy(b, g.moves[static_cast<std::size_t>(i)]);
  }
  ASSERT_TRUE(reader.next(g));
  EXPECT_EQ(g.result, 0);
  EXPECT_EQ(g.plies, 22);
  ASSERT_TRUE(reader.next(g));
  EXPECT_TRUE(g.has_fen);
  EXPECT_EQ(g.plies, 0);
  EXPECT_EQ(g.result, 1);
  EXPECT_FALSE(reader.next(g));
}

TEST(PgnReader, LimitsAndDamagedText) {
  struct Case {
    const char* text;
    int plies;
    const char* white;
    int result;
  };
  const Case cases[] = {
      // A result-less game ends at the end of the file.
      {"[White \"A\"]\n1. e4 e5 2. Nf3", 3, "A", -1},
      // "12..." is read as a move: it names none, so the move list ends.
      {"[Result \"*\"]\n1. e4 e5 2... Nf3", 2, "", -1},
      // A move that is not legal ends the list.
      {"[Result \"1-0\"]\n1. e4 e5 2. Ke3 Nf6 1-0", 2, "", 2},
      // Names and codes are cut to their limits; a stray variation end.
      {"[White \"Abcdefghijklmnopqrstuvwxyz\"]\n1. d4 ) d5", 1, "Abcdefghijklmnopqrst", -1},
      // Tags only, then the end of the file in the middle of a comment.
      {"[Black \"B\"]\n1. c4 { open", 1, "", -1},
      // No move text after the tags.
      {"[White \"W\"]\n[Result \"1-0\"]", 0, "W", 2},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    PgnReader reader(in);
    PgnGame g;
    ASSERT_TRUE(reader.next(g)) << c.text;
    EXPECT_EQ(g.plies, c.plies) << c.text;
    EXPECT_EQ(g.white, c.white) << c.text;
    EXPECT_EQ(g.result, c.result) << c.text;
    EXPECT_FALSE(reader.next(g)) << c.text;
  }
  // More than 600 moves: the further ones are played but not stored.
  std::string shuffle = "[White \"K\"]\n1. Nf3";
  const char* const cycle[] = {"Nf6", "Ng1", "Ng8", "Nf3"};
  for (int i = 0; i < 700; ++i) shuffle += std::string(" ") + cycle[i % 4];
  std::istringstream in(shuffle);
  PgnReader reader(in);
  PgnGame g;
  ASSERT_TRUE(reader.next(g));
  EXPECT_EQ(g.plies, 701);
  EXPECT_EQ(g.moves.size(), 600u);
}

TEST(BookBuilder, FixtureGivesTheExactFile) {
  TempFolder folder;
  Lines out;
  const std::string path = folder.file("Marrowquillen.book");
  ASSERT_TRUE(build_book(kFixture, path, out.sink()));
  EXPECT_TRUE(out.has("Parsing " + kFixture + " ..."));
  EXPECT_TRUE(out.has("Parsed 3 games, processed 1 games and stored 10 positions"));
  EXPECT_TRUE(out.has("Completed book creation."));
  EXPECT_FALSE(fs::exists(path + ".tmp"));

  // Ten positions before White's moves (Black's are skipped: Black lost).
  std::vector<std::pair<Key, BitMove>> expected;
  Board b = start_position();
  for (int i = 0; i < 20; ++i) {
    const BitMove m = parse_san(b, kFirstGame[i]);
    if (i % 2 == 0) expected.emplace_back(b.key, m);
    b = make_copy(b, m);
  }
  std::sort(expected.begin(), expected.end());

  const std::string bytes = read_bytes(path);
  ASSERT_EQ(bytes.size(), 28u + 12 * 10 + 5 * 10);
  EXPECT_EQ(bytes.substr(0, 23), "Marrowquillen Book File");
  EXPECT_EQ(bytes[23], 2);
  EXPECT_EQ(u32(bytes, 24), 10u);
  for (std::size_t i = 0; i < 10; ++i) {
    const std::size_t at = 28 + 12 * i;
    EXPECT_EQ(u32(bytes, at), static_cast<std::uint32_t>(expected[i].first));
    EXPECT_EQ(u32(bytes, at + 4), static_cast<std::uint32_t>(expected[i].first >> 32));
    const std::uint32_t offset = u32(bytes, at + 8);
    EXPECT_EQ(offset, 148 + 5 * i);
    EXPECT_EQ(bytes[offset], 1);
    EXPECT_EQ(u32(bytes, offset + 1), expected[i].second);
  }

  Book book;
  book.load(path, out.sink());
  EXPECT_TRUE(out.has("Successfully loaded opening book file (" + path + ")"));
  ASSERT_EQ(book.entries().size(), 10u);
  bool disable = false;
  EXPECT_EQ(san_text(start_position(), book.probe(start_position(), 7, out.sink(), disable)), "e4");
  // A position not in the book, and a key above every key of the index.
  EXPECT_EQ(book.probe(make_copy(start_position(), parse_san(start_position(), "d4")), 7, out.sink(), disable), kNoMove);
  EXPECT_EQ(book.find(~Key{0}), -1);
  EXPECT_FALSE(disable);
}

TEST(BookBuilder, MissingPgnWritesNothing) {
  TempFolder folder;
  Lines out;
  EXPECT_FALSE(build_book(folder.file("none.pgn"), folder.file("b.book"), out.sink()));
  EXPECT_TRUE(out.has("PGN file not found"));
  EXPECT_FALSE(dump_pgn(folder.file("none.pgn"), folder.path.string(), out.sink()));
  EXPECT_TRUE(fs::is_empty(folder.path));
}

// A rebuilt book takes the old one's place (a rename that refused to
// replace would leave the old book and report a failure).
TEST(BookFile, ARewriteReplacesTheOldFile) {
  TempFolder folder;
  const std::string book = folder.file("b.book");
  ASSERT_TRUE(write_replacing(book, "old bytes"));
  ASSERT_TRUE(write_replacing(book, "new"));
  EXPECT_EQ(read_bytes(book), "new");
  EXPECT_FALSE(fs::exists(book + ".tmp"));
}

TEST(BookFile, DamagedFilesAreReadUpToTheirLastGoodRecord) {
  TempFolder folder;
  Lines quiet;
  const std::string good_path = folder.file("good.book");
  ASSERT_TRUE(build_book(kFixture, good_path, quiet.sink()));
  const std::string good = read_bytes(good_path);

  struct Case {
    const char* what;
    std::string bytes;
    std::size_t entries;
    const char* message;
  };
  std::string version_one = good;
  version_one[23] = 1;
  std::string huge_count = good;
  huge_count[27] = 0x7F;
  std::string negative_count = good;
  negative_count[27] = static_cast<char>(0x80);
  std::string bad_offset = good;  // the fourth entry points past the end
  bad_offset[28 + 12 * 3 + 8] = static_cast<char>(0xFF);
  bad_offset[28 + 12 * 3 + 9] = 0x7F;
  std::string bad_count = good;  // the third list claims 30 moves
  bad_count[148 + 5 * 2] = 30;
  const Case cases[] = {
      {"version 1", version_one, 0, "Invalid opening book file found"},
      {"header only", good.substr(0, 20), 0, "Invalid opening book file found"},
      {"index cut in its sixth entry", good.substr(0, 28 + 12 * 5 + 4), 0, "damaged: 0 positions"},
      {"last list cut", good.substr(0, good.size() - 2), 9, "damaged: 9 positions"},
      {"count past the file", huge_count, 10, "damaged: 10 positions"},
      {"negative count", negative_count, 0, "damaged: 0 positions"},
      {"offset past the file", bad_offset, 3, "damaged: 3 positions"},
      {"thirty moves", bad_count, 2, "damaged: 2 positions"},
  };
  for (const Case& c : cases) {
    const std::string path = folder.file("bad.book");
    write_bytes(path, c.bytes);
    Lines out;
    Book book;
    book.load(path, out.sink());
    EXPECT_EQ(book.entries().size(), c.entries) << c.what;
    EXPECT_TRUE(out.has(c.message)) << c.what;
    // Nothing read is no book: no success line.
    EXPECT_EQ(out.has("Successfully loaded opening book file"), c.entries > 0) << c.what;
    bool disable = false;
    book.probe(start_position(), 1, out.sink(), disable);  // reads nothing outside the file
  }
  Lines out;
  Book book;
  book.load(folder.file("absent.book"), out.sink());
  EXPECT_TRUE(out.has("Cannot find opening book file to load (" + folder.file("absent.book") + ")"));
  EXPECT_TRUE(book.empty());
}

TEST(BookFile, StoredMovesThatAreNotLegalAreNotPlayed) {
  TempFolder folder;
  Lines out;
  const std::string path = folder.file("b.book");
  ASSERT_TRUE(build_book(kFixture, path, out.sink()));
  std::string bytes = read_bytes(path);
  Book book;
  book.load(path, out.sink());
  // Point the start position's move at e2-e5.
  const long index = book.find(start_position().key);
  ASSERT_GE(index, 0);
  const std::size_t offset = static_cast<std::size_t>(book.entries()[static_cast<std::size_t>(index)].offset);
  const BitMove bad = make_move(11, 35, 8 + kPawn);
  for (int i = 0; i < 4; ++i) bytes[offset + 1 + static_cast<std::size_t>(i)] = static_cast<char>((bad >> (8 * i)) & 0xFF);
  write_bytes(path, bytes);
  bool disable = false;
  EXPECT_EQ(book.probe(start_position(), 3, out.sink(), disable), kNoMove);
  // The file gone after loading: a message, and the caller turns the book off.
  fs::remove(path);
  EXPECT_EQ(book.probe(start_position(), 3, out.sink(), disable), kNoMove);
  EXPECT_TRUE(disable);
  EXPECT_TRUE(out.has("WARNING Cannot find book file " + path));
}

// Both PGN readers show a dot for every 100 games as they read them, before
// the lines that end their run.
TEST(PgnProgress, ADotEveryHundredGamesWhileReading) {
  TempFolder folder;
  const std::string fixture = read_bytes(kFixture);
  const std::string first_game = fixture.substr(0, fixture.find("[Event", 1));
  std::string games;
  for (int i = 0; i < 250; ++i) games += first_game;
  const std::string pgn = folder.file("many.pgn");
  write_bytes(pgn, games);

  std::vector<std::string> events;
  const BookSink lines = [&events](const std::string& l) { events.push_back(l); };
  const ProgressSink dots = [&events](const char* dot) { events.push_back(std::string("progress ") + dot); };
  ASSERT_TRUE(build_book(pgn, folder.file("b.book"), lines, dots));
  const std::vector<std::string> book_start(events.begin(), events.begin() + 4);
  EXPECT_EQ(book_start, (std::vector<std::string>{"Parsing " + pgn + " ...", "progress .", "progress .",
                                                  "\nParsed 250 games, processed 250 games and stored 10 positions"}));
  events.clear();
  ASSERT_TRUE(dump_pgn(pgn, folder.path.string(), lines, dots));
  EXPECT_EQ(events, (std::vector<std::string>{"Parsing " + pgn + " ...", "progress .", "progress .", "", "\nDone"}));
}

TEST(PgnDump, WritesGamesAndMovesTables) {
  TempFolder folder;
  Lines out;
  ASSERT_TRUE(dump_pgn(kFixture, folder.path.string(), out.sink()));
  EXPECT_TRUE(out.has("Done"));
  std::istringstream games(read_bytes(folder.file("games.csv")));
  std::vector<std::string> rows;
  for (std::string line; std::getline(games, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "GAME_NUM, WHITE, WHITE_ELO, BLACK, BLACK_ELO, RESULT, ECO");
  EXPECT_EQ(rows[1], "1, Anders, Tomas, 2600, Brel, Ivo, 2600, 2, C95");
  EXPECT_EQ(rows[2], "2, Low, 2400, Rated, 2650, 0, B20");

  std::istringstream moves(read_bytes(folder.file("moves.csv")));
  rows.clear();
  for (std::string line; std::getline(moves, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), 1u + 40 + 22);  // the FEN game has no rows
  EXPECT_EQ(rows[0],
            "GAME_NUM, MOVE_NUM, MOVE, FEN, WP, WN, WB, WR, WQ, BP, BN, BB, BR, BQ, WHITE_DOUBLED_FILES, "
            "BLACK_DOUBLED_FILES, WHITE_ISOLATED, BLACK_ISOLATED, SEMI_OPEN_FILES, OPEN_FILES");
  EXPECT_EQ(rows[1], "1, 1, e4, rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1, 8, 2, 2, 2, 1, 8, 2, 2, 2, 1, "
                     ", , , , , ");
  // After 3...cxd4 4.Nxd4 of the second game: d- and c-files.
  EXPECT_EQ(rows[41 + 6], "2, 7, Nxd4, rnbqkbnr/pp2pppp/3p4/8/3NP3/8/PPP2PPP/RNBQKB1R b KQkq - 0 4, 7, 2, 2, 2, 1, 7, 2, "
                          "2, 2, 1, , , , , cd, ");
}

}  // namespace
}  // namespace mq
