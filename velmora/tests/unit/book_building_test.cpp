/*
 * Tests the book tools. makebook builds a binary book from PGN games. add_book_counters and
 * merge_books combine books, and filter_book keeps only the records that reach a weight. The
 * helpers turn a move list into PGN text and collect the position keys along the Spanish line.
 * They also sort hand-built records by key, so an expected book can be compared byte for byte with
 * the file written. The failure tests check three things: the source and target files keep their
 * bytes, the messages say why, and dir.entries() shows no leftover files in the scratch folder.
 */
#include "book/book_building.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book/book_stream.h"
#include "book_test_support.h"

namespace velmora {
namespace {

using testing::book_entry;
using testing::file_bytes;
using testing::FileSizeLimit;
using testing::Printed;
using testing::pgn_game;
using testing::ScratchDir;
using testing::write_book;
using testing::write_bytes;

// Thirty half-moves of a closed Spanish game.
const char* const kSpanish[] = {"e4",  "e5",  "Nf3", "Nc6", "Bb5", "a6",  "Ba4", "Nf6", "O-O", "Be7",
                                "Re1", "b5",  "Bb3", "d6",  "c3",  "O-O", "h3",  "Nb8", "d4",  "Nbd7",
                                "Nbd2", "Bb7", "Bc2", "Re8", "Nf1", "Bf8", "Ng3", "g6",  "a4",  "c5"};
// Eleven more, so that the game passes the forty counted half-moves.
const char* const kSpanishGoesOn[] = {"d5", "c4", "Bg5", "h6", "Be3", "Nc5", "Qd2", "h5", "Bg5", "Be7", "Ra3"};

// Puts "N. " before each white half-move and a "!" after the half-move at index annotatedPly. A
// count larger than the list is clamped. The default of -1 marks nothing, because the index is
// never negative. Example: {e4, e5, Nf3}, count 3, annotatedPly 0 gives "1. e4! e5 2. Nf3 ".
std::string move_text(std::vector<std::string> moves, std::size_t count, int annotatedPly = -1) {
  std::string text;
  for (std::size_t i = 0; i < count && i < moves.size(); ++i) {
    if (i % 2 == 0) text += std::to_string(i / 2 + 1) + ". ";
    text += moves[i] + (static_cast<int>(i) == annotatedPly ? "!" : "") + " ";
  }
  return text;
}

// Gives the 30 half-moves of kSpanish, or 41 when goesOn adds kSpanishGoesOn.
std::vector<std::string> spanish(bool goesOn) {
  std::vector<std::string> moves(std::begin(kSpanish), std::end(kSpanish));
  if (goesOn) moves.insert(moves.end(), std::begin(kSpanishGoesOn), std::end(kSpanishGoesOn));
  return moves;
}

// The keys of the positions after each half-move of the line.
std::vector<uint64_t> keys_along(const std::vector<std::string>& moves) {
  // The walk starts from the standard start position, so keys[i] is the key after half-move i + 1;
  // the start key itself is never included.
  EpdRecord position;
  parse_epd(position, kStartFen, true);
  std::vector<uint64_t> keys;
  for (const std::string& text : moves) {
    // The key is read after apply_move, so each entry belongs to the position the move leads to.
    apply_move(position, testing::move_in(position, text));
    keys.push_back(position.position.key);
  }
  return keys;
}

std::string book_bytes(std::vector<BookRecord> records) {
  // Sorts by key because the book files compared here are written in ascending key order. The keys
  // are distinct in every call, so the order std::sort gives equal keys never matters.
  std::sort(records.begin(), records.end(), [](const BookRecord& a, const BookRecord& b) { return a.key < b.key; });
  std::string bytes;
  for (const BookRecord& record : records) bytes += testing::record_bytes(record);
  return bytes;
}

TEST(Makebook, BuildsTheExpectedBytesFromASmallCollection) {
  ScratchDir dir;
  // Five games test what counts. The first is annotated at index 4 (Bb5) and has 30 half-moves.
  // The engine's game is 41 half-moves long. One game stops at 29 half-moves, one has result "*",
  // and one is played by a name that only contains the engine's.
  const std::string pgn = pgn_game("Anna", "Boris", "1-0", move_text(spanish(false), 30, 4)) +
                          pgn_game("Velmora 3.5.1", "Carl", "0-1", move_text(spanish(true), 41)) +
                          pgn_game("Anna", "Boris", "0-1", move_text(spanish(false), 29)) +
                          pgn_game("Anna", "Boris", "*", move_text(spanish(false), 30)) +
                          pgn_game("Dora", "Velmora fan", "1-0", move_text(spanish(false), 30));
  write_bytes(dir.file("games.pgn"), pgn);
  Printed printed;
  ASSERT_TRUE(makebook(dir.file("games.pgn"), dir.file("book.bin"), printed.out())) << printed.all();

  // By hand: the first game (29 and "*" games add nothing, nor does a game of
  // a player whose name only contains the engine's) counts a white win at each
  // of its 30 positions; the engine's game, white, counts its loss at the
  // positions after its own moves up to the 40th half-move, and inserts the
  // positions after its opponent's moves with no count. "Bb5!" marks its position.
  const std::vector<uint64_t> keys = keys_along(spanish(true));
  std::vector<BookRecord> expected;
  // Only 40 positions are expected even though the engine's game has 41 half-moves. The first 30
  // carry the first game's white win. Even indices are the positions after white's moves, so they
  // carry the engine's loss as white. The "!" on Bb5 shows up as flags 4 at index 4.
  for (int i = 0; i < 40; ++i) {
    BookRecord record = book_entry(keys[i], i < 30 ? 1 : 0, 0, 0);
    if (i % 2 == 0) record.engine_black_wins = 1;
    if (i == 4) record.flags = 4;
    expected.push_back(record);
  }
  EXPECT_EQ(file_bytes(dir.file("book.bin")), book_bytes(expected));
  // The messages must match exactly, including the single iteration that covers games 1 to 5.
  EXPECT_EQ(printed.all(),
            "=> Reading games in file '" + dir.file("games.pgn") + "'\n=> 5 games found in '" + dir.file("games.pgn") +
                "'\n=> Extracting positions from '" + dir.file("games.pgn") +
                "'\n\n=> Iteration #1/1 : Games from 1 to 5\n\n\n=> The opening book '" + dir.file("book.bin") +
                "' has been created\n");
  // Only the source and the book remain, so building leaves no temporary files behind.
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"book.bin", "games.pgn"}));
}

// Black moves first here and the engine plays black. The engine's moves are therefore the 1st and
// 3rd half-moves (Kd7, Ke6), while white's e4 is the 2nd.
TEST(Makebook, GamesFromAPositionCountEachMoveForItsMover) {
  PgnGame played;
  parse_epd(played.start, "4k3/8/8/8/8/8/4P3/4K3 b - -", true);
  played.white = "Anna";
  played.black = "Velmora";
  played.result = "1/2-1/2";
  EpdRecord position = played.start;
  std::vector<uint64_t> keys;
  for (const char* text : {"Kd7", "e4", "Ke6"}) {
    const Move move = testing::move_in(position, text);
    played.moves.push_back({move, 0});
    apply_move(position, move);
    keys.push_back(position.position.key);
  }
  BookTable table;
  add_game_to_book(table, played);
  // All three positions go into the table. Only those reached by the engine's moves get the draw,
  // and white's position is added with zero counts.
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table.Find(keys[0])->engine_draws, 1);  // black's moves are the engine's
  EXPECT_EQ(table.Find(keys[1])->engine_draws, 0);
  EXPECT_EQ(table.Find(keys[2])->engine_draws, 1);
}

// Covers a PGN with no games, a missing PGN, and a target that names its own source through "./".
// Each call fails and leaves "old book bytes" untouched.
TEST(Makebook, ReportsCollectionsWithoutGamesAndRefusesToOverwriteItsSource) {
  ScratchDir dir;
  write_bytes(dir.file("empty.pgn"), "no games here\n");
  write_bytes(dir.file("book.bin"), "old book bytes");
  Printed printed;
  EXPECT_FALSE(makebook(dir.file("empty.pgn"), dir.file("book.bin"), printed.out()));
  EXPECT_TRUE(printed.has("No games found in file " + dir.file("empty.pgn") + " !\n"));
  EXPECT_FALSE(makebook(dir.file("missing.pgn"), dir.file("book.bin"), printed.out()));
  EXPECT_FALSE(makebook(dir.file("book.bin"), dir.file("./book.bin"), printed.out()));
  EXPECT_EQ(file_bytes(dir.file("book.bin")), "old book bytes");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"book.bin", "empty.pgn"}));
}

// Chunks of 10000 games are merged into the book built so far with the
// chunk's record first: its flags win, even when empty.
TEST(Makebook, MergesChunksAsTheyAreBuilt) {
  ScratchDir dir;
  std::string pgn;
  // Every game in the first chunk annotates e4 with "!". The one game left over makes a second
  // chunk, with no annotation and a black win.
  for (int i = 0; i < kGamesPerChunk; ++i) pgn += pgn_game("A", "B", "1-0", move_text(spanish(false), 30, 0));
  pgn += pgn_game("A", "B", "0-1", move_text(spanish(false), 30));
  write_bytes(dir.file("games.pgn"), pgn);
  Printed printed;
  ASSERT_TRUE(makebook(dir.file("games.pgn"), dir.file("book.bin"), printed.out()));
  EXPECT_TRUE(printed.has("\n=> Iteration #2/2 : Games from 10001 to 10001\n"));
  const std::vector<uint64_t> keys = keys_along(spanish(false));
  std::vector<BookRecord> expected;
  // The expected flags are 0 even though the first chunk's records carried "!". Merging puts the
  // second chunk's record first, and its empty flags win.
  for (uint64_t key : keys) expected.push_back(book_entry(key, kGamesPerChunk, 1, 0));
  EXPECT_EQ(file_bytes(dir.file("book.bin")), book_bytes(expected));
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"book.bin", "games.pgn"}));
}

TEST(BookMerge, AddsCountersSkippingAdditionsPastTheLimit) {
  struct Case {
    BookRecord into, from, sum;
  };
  auto counters = [](int w, int b, int d, int ew, int eb, int ed) {
    BookRecord r = book_entry(7, w, b, d);
    r.engine_white_wins = static_cast<uint16_t>(ew);
    r.engine_black_wins = static_cast<uint16_t>(eb);
    r.engine_draws = static_cast<uint16_t>(ed);
    return r;
  };
  // Each counter is added on its own, and an addition that would pass 65500 is skipped. For
  // example, 65000 + 500 gives 65500, but 65000 + 501 leaves 65000 while the other counters still
  // add their 7s. In the last case the white count adds 1 and engine draws add 9, but the engine
  // win counters at 65500 and 65000 both stay.
  const Case cases[] = {
      {counters(1, 2, 3, 4, 5, 6), counters(10, 20, 30, 40, 50, 60), counters(11, 22, 33, 44, 55, 66)},
      {counters(65000, 0, 0, 0, 0, 0), counters(500, 7, 7, 0, 0, 0), counters(65500, 7, 7, 0, 0, 0)},
      {counters(65000, 0, 0, 0, 0, 0), counters(501, 7, 7, 0, 0, 0), counters(65000, 7, 7, 0, 0, 0)},
      {counters(0, 65500, 0, 0, 0, 0), counters(1, 1, 1, 1, 1, 1), counters(0, 65500, 0, 1, 1, 1)},
      {counters(0, 0, 0, 65500, 65000, 0), counters(1, 0, 0, 1, 501, 9), counters(1, 0, 0, 65500, 65000, 9)},
  };
  for (const Case& c : cases) {
    BookRecord sum = c.into;
    add_book_counters(sum, c.from);
    EXPECT_EQ(sum, c.sum) << c.into.white_wins << " " << c.into.black_wins;
  }
}

TEST(BookMerge, MergingABookWithItselfDoublesItsCounters) {
  ScratchDir dir;
  // The keys 5, 0x8000000000000001 and 0xFFFFFFFF00000000 are in ascending unsigned order, which
  // is the order write_book gets them in.
  BookRecord scored = book_entry(0x8000000000000001ULL, 3, 4, 5);
  scored.flags = 8 | kBookEngineWon;
  scored.score = 120;
  scored.engine_draws = 2;
  write_book(dir.file("a.bin"), {book_entry(5, 1, 0, 0), scored, book_entry(0xFFFFFFFF00000000ULL, 40000, 0, 1)});
  Printed printed;
  ASSERT_TRUE(merge_books(dir.file("a.bin"), dir.file("a.bin"), dir.file("d.bin"), printed.out()));
  // Doubling keeps the flags and score and doubles every counter. In the third record, 40000 white
  // wins would become 80000, which is past the limit, so they stay at 40000 while the single draw
  // becomes 2.
  BookRecord doubled = scored;
  doubled.white_wins = 6;
  doubled.black_wins = 8;
  doubled.draws = 10;
  doubled.engine_draws = 4;
  EXPECT_EQ(file_bytes(dir.file("d.bin")), book_bytes({book_entry(5, 2, 0, 0), doubled,
                                                        book_entry(0xFFFFFFFF00000000ULL, 40000, 0, 2)}));
  EXPECT_EQ(printed.all(), "");

  // One book missing counts as empty: the other is copied.
  ASSERT_TRUE(merge_books(dir.file("none.bin"), dir.file("a.bin"), dir.file("copy.bin"), printed.out()));
  EXPECT_EQ(file_bytes(dir.file("copy.bin")), file_bytes(dir.file("a.bin")));
}

TEST(BookMerge, NeverLosesABook) {
  ScratchDir dir;
  write_book(dir.file("a.bin"), {book_entry(5, 1, 0, 0), book_entry(9, 1, 0, 0)});
  write_bytes(dir.file("unsorted.bin"), testing::record_bytes(book_entry(9, 1, 0, 0)) +
                                            testing::record_bytes(book_entry(5, 1, 0, 0)));
  write_bytes(dir.file("d.bin"), "old target");
  const std::string a = file_bytes(dir.file("a.bin"));
  Printed printed;
  // Refused cases: a target equal to a source, either directly or through "./"; a source whose
  // records are not in key order; and a source named by the folder path alone. b.bin is never
  // created by the first two calls.
  EXPECT_FALSE(merge_books(dir.file("a.bin"), dir.file("b.bin"), dir.file("a.bin"), printed.out()));
  EXPECT_FALSE(merge_books(dir.file("b.bin"), dir.file("a.bin"), dir.file("./a.bin"), printed.out()));
  EXPECT_FALSE(merge_books(dir.file("a.bin"), dir.file("unsorted.bin"), dir.file("d.bin"), printed.out()));
  EXPECT_FALSE(merge_books(dir.file("a.bin"), dir.file(""), dir.file("d.bin"), printed.out()));
  {
    // The two-record output is 48 bytes, so a 30-byte file limit makes the write fail inside this
    // block. d.bin must keep "old target".
    FileSizeLimit limit(30);
    EXPECT_FALSE(merge_books(dir.file("a.bin"), dir.file("a.bin"), dir.file("d.bin"), printed.out()));
  }
  EXPECT_EQ(file_bytes(dir.file("a.bin")), a);
  EXPECT_EQ(file_bytes(dir.file("d.bin")), "old target");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"a.bin", "d.bin", "unsorted.bin"}));
  EXPECT_NE(printed.all().find("not in key order"), std::string::npos) << printed.all();
}

TEST(BookFilter, KeepsExactlyTheRecordsReachingTheWeight) {
  ScratchDir dir;
  std::vector<BookRecord> records;
  // Records with 0 to 4 white wins give weights 0 to 4.
  for (int games = 0; games <= 4; ++games) records.push_back(book_entry(100 + games, games, 0, 0));
  BookRecord engine = book_entry(200, 0, 0, 1);
  engine.engine_white_wins = 1;  // 1 + 2 x 1 = 3
  engine.flags = 1;
  engine.score = -40;
  records.push_back(engine);
  write_book(dir.file("z_book.bin"), records);
  Printed printed;
  // With a threshold of 3, the records with 3 and 4 games stay, and so does the engine record at
  // weight 3. The in-place pass at 4 then keeps only the record with 4 games. Flags and score do
  // not affect the weight.
  ASSERT_TRUE(filter_book(dir.file("z_book.bin"), dir.file("kept.bin"), 3, printed.out()));
  EXPECT_EQ(file_bytes(dir.file("kept.bin")), book_bytes({records[3], records[4], engine}));
  ASSERT_TRUE(filter_book_in_place(dir.file("z_book.bin"), 4, printed.out()));
  EXPECT_EQ(file_bytes(dir.file("z_book.bin")), book_bytes({records[4]}));
  EXPECT_EQ(printed.all(), "");
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"kept.bin", "z_book.bin"}));
}

TEST(BookFilter, NeverReplacesABookItCouldNotRead) {
  ScratchDir dir;
  // Two records with keys 9 then 5 are out of key order, so the file is unreadable as a book.
  write_bytes(dir.file("unsorted.bin"), testing::record_bytes(book_entry(9, 5, 0, 0)) +
                                            testing::record_bytes(book_entry(5, 5, 0, 0)));
  const std::string unsorted = file_bytes(dir.file("unsorted.bin"));
  Printed printed;
  EXPECT_FALSE(filter_book_in_place(dir.file("unsorted.bin"), 1, printed.out()));
  EXPECT_FALSE(filter_book_in_place(dir.file("missing.bin"), 1, printed.out()));
  EXPECT_FALSE(filter_book(dir.file("missing.bin"), dir.file("out.bin"), 1, printed.out()));
  // Filtering a book onto itself is refused, as is reading an unsorted or missing one.
  EXPECT_FALSE(filter_book(dir.file("unsorted.bin"), dir.file("unsorted.bin"), 1, printed.out()));
  {
    write_book(dir.file("z_book.bin"), {book_entry(5, 5, 0, 0), book_entry(9, 5, 0, 0)});
    // The limit makes rewriting z_book.bin fail. Its 48 bytes, two records, must survive the
    // failed in-place filter.
    FileSizeLimit limit(30);
    EXPECT_FALSE(filter_book_in_place(dir.file("z_book.bin"), 1, printed.out()));
  }
  EXPECT_EQ(file_bytes(dir.file("unsorted.bin")), unsorted);
  EXPECT_EQ(file_bytes(dir.file("z_book.bin")).size(), 48u);
  EXPECT_EQ(dir.entries(), (std::vector<std::string>{"unsorted.bin", "z_book.bin"}));
}

}  // namespace
}  // namespace velmora
