/*
 * Tests collect_candidates, which walks an encoded book for a position's keys and side to move and
 * gathers the moves the book offers there. candidates_for parses the position text onto a
 * LookupBoard, computes the board's keys from scratch and returns the found moves as text. The
 * cases cover transpositions, moves marked with a question mark, castling and en passant lines,
 * very long lines, the caller's candidate capacity, and where preferred and main books stop
 * reading.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "book_walk.h"
#include "test_books.h"

namespace quendrel {
namespace {

using Lines = std::vector<std::vector<std::string>>;

// Board cells hold the file in the tens and the rank in the units: cell 53 gives "f3".
std::string square_name(int cell) {
    return {static_cast<char>('a' + cell / 10), static_cast<char>('0' + cell % 10)};
}

// The candidates a book gives for a position, as moves like "e2e4".
std::vector<std::string> candidates_for(const std::vector<std::uint8_t>& book, BookKind kind,
                                        const std::string& text) {
    // Built once on the first call and then reused by every case.
    static const KeyTables tables = testing::make_key_tables();
    LookupBoard board(tables);
    const auto side = read_position_text(text.c_str(), board);
    // A rejected text fails the test, but the walk still runs with white to move so the case also
    // reports what it found.
    EXPECT_TRUE(side) << text;
    CandidateList found;
    collect_candidates(book, kind, tables, {board.keys_from_scratch(), side.value_or(Side::white)}, found);
    std::vector<std::string> moves;
    for (std::size_t i = 0; i < found.size(); ++i)
        moves.push_back(square_name(found[i].from_cell) + square_name(found[i].to_cell));
    return moves;
}

// A move ending in '?' is played through but never offered. After 1.e4 e5 2.Nf3, g8f6? leaves only
// b8c6 as a candidate, and b1c3? is missing from the start position's moves even though its line's
// d7d5 is still offered.
const Lines kOpenings = {
    {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "e1g1", "f8e7"},
    {"e2e4", "e7e5", "g1f3", "g8f6?", "f3e5"},
    {"e2e4", "c7c5"},
    {"e2e4", "a7a6", "e4e5", "d7d5", "e5d6", "c7d6"},
    {"d2d4", "g8f6", "c2c4", "g7g6"},
    {"c2c4", "g8f6", "d2d4", "e7e6"},
    {"b1c3?", "d7d5"},
    {"g1f3"},
};

constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

struct PositionCase {
    const char* name;
    std::string text;
    std::vector<std::string> expected;
};

std::ostream& operator<<(std::ostream& out, const PositionCase& c) { return out << c.name; }

class OpeningPositions : public ::testing::TestWithParam<PositionCase> {};

TEST_P(OpeningPositions, OfferTheMovesOfTheMatchingLines) {
    EXPECT_EQ(candidates_for(testing::encode_book(kOpenings), BookKind::main, GetParam().text),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Book, OpeningPositions,
    ::testing::Values(
        PositionCase{"start_lists_playable_first_moves_once", std::string(kStart) + " w",
                     {"e2e4", "d2d4", "c2c4", "g1f3"}},
        PositionCase{"start_with_black_to_move", std::string(kStart) + " b", {}},
        PositionCase{"after_e4", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
                     {"e7e5", "c7c5", "a7a6"}},
        PositionCase{"after_e4_with_white_to_move", "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR w", {}},
        PositionCase{"never_offered_move_hides_its_line",
                     "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b", {"b8c6"}},
        PositionCase{"after_castling", "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQ1RK1 b",
                     {"f8e7"}},
        PositionCase{"after_en_passant_the_last_move_of_a_line",
                     "rnbqkbnr/1pp1pppp/p2P4/8/8/8/PPPP1PPP/RNBQKBNR b", {"c7d6"}},
        PositionCase{"after_the_last_move_of_a_line",
                     "rnbqkbnr/1p2pppp/p2p4/8/8/8/PPPP1PPP/RNBQKBNR w", {}},
        PositionCase{"transposition_joins_two_lines",
                     "rnbqkb1r/pppppppp/5n2/8/2PP4/8/PP2PPPP/RNBQKBNR b", {"g7g6", "e7e6"}},
        PositionCase{"after_a_never_offered_move", "rnbqkbnr/pppppppp/8/8/8/2N5/PPPPPPPP/R1BQKBNR b",
                     {"d7d5"}},
        PositionCase{"unknown_position", "8/8/8/8/8/8/8/K6k w", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Knights going out and back: `plies` moves, then a line 1.e4 after it.
std::vector<std::uint8_t> long_line_then_e4(int plies) {
    // Four plies bring both knights home, so the start position recurs every four plies within the
    // line.
    const std::vector<std::string> cycle = {"g1f3", "g8f6", "f3g1", "f6g8"};
    std::vector<std::string> line;
    for (int ply = 0; ply < plies; ++ply) line.push_back(cycle[ply % cycle.size()]);
    return testing::encode_book({line, {"e2e4"}});
}

// 200 is a multiple of four and the second line's e2e4 is still found, so a line of 200 plies is
// walked to its end before the next line.
TEST(BookLimits, LineOfTwoHundredPliesIsWalkedWhole) {
    EXPECT_EQ(candidates_for(long_line_then_e4(200), BookKind::main, std::string(kStart) + " w"),
              (std::vector<std::string>{"g1f3", "e2e4"}));
}

// The early plies of a 250-ply line still match the start position and the position after Nf3, but
// the second line's e2e4 is no longer offered, so the walk ends at this line.
TEST(BookLimits, LongerLineIsMatchedOnItsFirstPliesAndEndsTheWalk) {
    const auto book = long_line_then_e4(250);
    EXPECT_EQ(candidates_for(book, BookKind::main, std::string(kStart) + " w"),
              (std::vector<std::string>{"g1f3"}));
    EXPECT_EQ(candidates_for(book, BookKind::main, "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R b"),
              (std::vector<std::string>{"g8f6"}));
}

TEST(BookLimits, CandidatesBeyondTheCallersRoomAreDropped) {
    // Book squares count 0..63 from a1 along each rank, unlike board cells: square 12 gives 'a' +
    // 4 and '1' + 1, which is "e2".
    const auto name_of_book_square = [](int square) {
        return std::string{static_cast<char>('a' + square % 8), static_cast<char>('1' + square / 8)};
    };
    Lines lines;
    // From squares 16..47 (ranks 3 to 6) to squares 0..4 make 32 * 5 = 160 one-move lines from the
    // start position, at least as many as the list holds.
    for (int from = 16; from < 48; ++from)
        for (int to = 0; to < 5; ++to) lines.push_back({name_of_book_square(from) + name_of_book_square(to)});
    const auto found = candidates_for(testing::encode_book(lines), BookKind::main, std::string(kStart) + " w");
    // The first kCapacity lines are kept in book order and the rest are dropped.
    ASSERT_EQ(found.size(), CandidateList::kCapacity);
    EXPECT_EQ(found.front(), lines.front().front());
    EXPECT_EQ(found.back(), lines[CandidateList::kCapacity - 1].front());
}

// A preferred book's file of odd length has its marker at an odd offset:
// 0xFF as the second byte of a record, then 0xFF. A main book would read on.
TEST(BookEnd, PreferredBookStopsAtAMarkerAtAnOddOffset) {
    std::vector<std::uint8_t> book = testing::encode_book({{"e2e4"}, {"d2d4"}});
    book.resize(book.size() - 2);  // drop the end record: d2d4 is the last record
    // The marker's first 0xFF replaces the last byte of d2d4's record, which is why only e2e4 is
    // expected.
    book[book.size() - 1] = 0xFF;
    book.push_back(0xFF);
    // The two zero bytes follow the marker, matching the tail a preferred load appends.
    book.push_back(0x00);
    book.push_back(0x00);
    EXPECT_EQ(candidates_for(book, BookKind::preferred, std::string(kStart) + " w"),
              (std::vector<std::string>{"e2e4"}));
}

TEST(BookEnd, BookWithoutMarkerStopsAtItsEnd) {
    std::vector<std::uint8_t> book = testing::encode_book({{"e2e4"}, {"d2d4"}});
    // Cutting three bytes removes the two-byte end record and one byte of d2d4's record, so no
    // whole d2d4 record remains and the walk stops at the data's end.
    book.resize(book.size() - 3);
    EXPECT_EQ(candidates_for(book, BookKind::main, std::string(kStart) + " w"),
              (std::vector<std::string>{"e2e4"}));
}

}  // namespace
}  // namespace quendrel
