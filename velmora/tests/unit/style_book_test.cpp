/*
 * Checks the style book, a text file of opening lines whose marked moves are stored under the key
 * of the position reached by playing them. The first test shows which lines and moves are read,
 * which are skipped, what is printed and how a later line overrides an earlier one. The second
 * test injects the book's Lookup into BookSources as a callable and shows how a mark filters the
 * candidates of the binary opening book. In that book the "!!" mark forces a move and the
 * "?"-style marks remove one.
 */
#include "book/style_book.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "book/book_choice.h"
#include "book_test_support.h"

namespace velmora {
namespace {

using testing::book_entry;
using testing::key_after;
using testing::Printed;
using testing::ScratchDir;
using testing::write_book;
using testing::write_bytes;

// Each line of the file tries a different rule: variations in parentheses, braced comments, a line
// with no move number, a tag pair, a CRLF ending, an illegal move and a line with no moves.
TEST(StyleBook, ReadsTheMarkedMovesOfLinesFromTheStart) {
  ScratchDir dir;
  write_bytes(dir.file("z_style.txt"), "1.e4! e5 2.Nf3 Nc6 3.Bb5!?\n"
                                       "1.e4!? c5 (1...e6!! 2.d4) {a comment!!}\n"
                                       "e4?? e5\n"
                                       "[Event \"1.d4!!\"]\n"
                                       "1.d4? d5\r\n"
                                       "1.Nf3 Ke3?? 2.g3!!\n"
                                       "1 ...\n");
  StyleBook style;
  Printed printed;
  style.Load(dir.file("z_style.txt"), printed.out());
  EXPECT_EQ(style.Lookup(key_after({"e4"})), 32);  // the later line wins
  EXPECT_EQ(style.Lookup(key_after({"e4", "e5", "Nf3", "Nc6", "Bb5"})), 32);
  // The tag pair's "1.d4!!" leaves no trace, and the value 1 comes from "1.d4?".
  EXPECT_EQ(style.Lookup(key_after({"d4"})), 1);
  EXPECT_EQ(style.Lookup(key_after({"e4", "e5"})), std::nullopt);
  // The marked 1...e6!! sits inside a parenthesised variation, so it gives no entry.
  EXPECT_EQ(style.Lookup(key_after({"e4", "e6"})), std::nullopt);
  // Nf3 has no mark, and the illegal Ke3 stops the line before g3!! is reached.
  EXPECT_EQ(style.Lookup(key_after({"Nf3"})), std::nullopt);
  EXPECT_EQ(style.size(), 3u);
  EXPECT_EQ(printed.lines.front(), ">Loading style book '" + dir.file("z_style.txt") + "'...\n");
  EXPECT_NE(printed.all().find("A Move (Ke3?" "?) can not be imported in :\n"), std::string::npos);
  EXPECT_EQ(printed.lines.back(),
            ">Done : 4 lines and 3 distinct moves found in '" + dir.file("z_style.txt") + "'\n");

  // Loading a missing file leaves the style empty and still prints the Done line, with zero
  // counts.
  style.Load(dir.file("missing.txt"), printed.out());
  EXPECT_EQ(style.size(), 0u);
  EXPECT_EQ(printed.lines.back(), ">Done : 0 lines and 0 distinct moves found in '" + dir.file("missing.txt") + "'\n");
}

// "!!" is always played, "?" never, whatever the book's games say.
TEST(StyleBook, ItsMarksDecideTheBookChoice) {
  ScratchDir dir;
  write_book(dir.file("z_book.bin"), {book_entry(key_after({"d4"}), 300, 200, 300),
                                      book_entry(key_after({"e4"}), 50, 30, 40),
                                      book_entry(key_after({"c4"}), 50, 30, 40)});
  EpdRecord start;
  parse_epd(start, kStartFen, true);
  struct Case {
    const char* style;
    std::set<std::string> played;
  };
  const Case cases[] = {
      {"", {"d2d4", "e2e4", "c2c4"}},
      {"1.c4!! e5\n", {"c2c4"}},
      {"1.d4? d5\n", {"e2e4", "c2c4"}},
      {"1.d4? d5\n1.e4?? e5\n1.c4?! c5\n", {}},
  };
  for (const Case& c : cases) {
    write_bytes(dir.file("z_style.txt"), c.style);
    StyleBook style;
    // An empty MessageOut is passed, so loading prints nothing here.
    style.Load(dir.file("z_style.txt"), {});
    BookSources sources;
    sources.book_path = dir.file("z_book.bin");
    // The lambda captures style by reference, so style must outlive every book_move call that uses
    // these sources.
    sources.style = [&style](uint64_t key) { return style.Lookup(key); };
    std::set<std::string> played;
    // The random source returns the draw number, so twelve fixed draws make the picks repeatable
    // while still reaching each weighted book move.
    for (unsigned draw = 0; draw < 12; ++draw) {
      bool hadCandidates = false;
      const Move move = book_move(start, 1, hadCandidates, sources, {}, [draw] { return draw; });
      EXPECT_TRUE(hadCandidates);
      // The loop records only real moves. When every candidate is rejected, book_move returns
      // kEmptyMove while hadCandidates stays true, and the set ends up empty.
      if (move != kEmptyMove) played.insert(move_to_coordinate(move, start.castling, kWhite, kCastleAsKingStep));
    }
    EXPECT_EQ(played, c.played) << c.style;
  }
}

}  // namespace
}  // namespace velmora
