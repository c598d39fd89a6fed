/*
 * Checks which texts read_position_text accepts into a LookupBoard and the side to move it returns
 * for each. A placement is read square by square from a8 to h1. Slashes may stand anywhere, and
 * digits may run past the last square. The digits 0 and 9, unknown letters and a short placement
 * are rejected. The side must follow a single blank as a lower-case 'w' or 'b'; nothing after it
 * is required.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "position_text.h"
#include "test_books.h"

namespace quendrel {
namespace {

// The placement of the initial position, reused below with different side fields.
constexpr const char* kStartPlacement = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

struct TextCase {
    const char* name;
    std::string text;
    std::optional<Side> side;  // nothing: rejected
};

// Prints the case name in failure messages.
std::ostream& operator<<(std::ostream& out, const TextCase& c) { return out << c.name; }

class PositionText : public ::testing::TestWithParam<TextCase> {};

TEST_P(PositionText, IsReadOrRejected) {
    // Tables from make_key_tables, so that the initial position's keys are kStartKeys.
    const KeyTables tables = testing::make_key_tables();
    LookupBoard board(tables);
    EXPECT_EQ(read_position_text(GetParam().text.c_str(), board), GetParam().side);
}

// Each case's name becomes its test name, and any text after the side letter, such as castling and
// move counts, is not needed.
INSTANTIATE_TEST_SUITE_P(
    Texts, PositionText,
    ::testing::Values(
        TextCase{"white_to_move", std::string(kStartPlacement) + " w KQkq - 0 1", Side::white},
        TextCase{"black_to_move", std::string(kStartPlacement) + " b", Side::black},
        TextCase{"slashes_anywhere", "rnbqkbnrpppppppp8/8/8//8PPPPPPPPRNBQKBNR w", Side::white},
        TextCase{"digit_past_the_last_square", "8/8/8/8/8/8/8/6K3 b", Side::black},
        TextCase{"digit_nine", "rnbqkbnr/pppppppp/8/8/8/9/PPPPPPPP/RNBQKBNR w", std::nullopt},
        TextCase{"digit_zero", "rnbqkbnr/pppppppp/8/8/8/08/PPPPPPPP/RNBQKBNR w", std::nullopt},
        TextCase{"question_mark", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPP?/RNBQKBNR w", std::nullopt},
        TextCase{"unknown_letter", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPX/RNBQKBNR w", std::nullopt},
        TextCase{"capital_side", std::string(kStartPlacement) + " W", std::nullopt},
        TextCase{"no_side", kStartPlacement, std::nullopt},
        TextCase{"two_blanks", std::string(kStartPlacement) + "  w", std::nullopt},
        TextCase{"tab_before_side", std::string(kStartPlacement) + "\tw", std::nullopt},
        TextCase{"short_placement", "8/8/8 w", std::nullopt},
        TextCase{"empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Reading "k7...7K" puts the first piece read on a8 and the last on h1.
TEST(PositionTextBoard, PlacesPiecesFromA8ToH1) {
    const KeyTables tables = testing::make_key_tables();
    LookupBoard board(tables);
    ASSERT_TRUE(read_position_text("k7/8/8/8/8/8/8/7K w", board));
    EXPECT_EQ(board.at(testing::cell_of("a8")), kBlackKing);
    EXPECT_EQ(board.at(testing::cell_of("h1")), kWhiteKing);

    // Reads into the same board again. The keys must match kStartKeys exactly, so the kings from
    // the first text must not remain.
    ASSERT_TRUE(read_position_text((std::string(kStartPlacement) + " w").c_str(), board));
    EXPECT_EQ(board.keys_from_scratch(), kStartKeys);
}

}  // namespace
}  // namespace quendrel
