/*
 * Checks how candidates are weighted and which one a draw picks. Candidates are weighted 8, 4, 2
 * and then 1 through index 12, and 0 from index 13 on. Only the low six bits of a draw count, and
 * they are spent across the weights in passes until one candidate absorbs what is left.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "move_choice.h"

namespace quendrel {
namespace {

TEST(MoveChoice, WeightsFavourTheCandidatesFoundFirst) {
    // Every index from 13 on weighs 0, so no count of candidates can make those reachable.
    const int expected[] = {8, 4, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0};
    for (std::size_t index = 0; index < std::size(expected); ++index)
        EXPECT_EQ(candidate_weight(index), expected[index]) << "candidate " << index;
}

// One draw and the candidate it must pick out of the first `count`.
struct ChoiceCase {
    std::size_t count;
    int draw;
    std::size_t chosen;
};

std::ostream& operator<<(std::ostream& out, const ChoiceCase& c) {
    return out << c.count << " candidates, draw " << c.draw;
}

class ChosenDraw : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ChosenDraw, PicksByWeight) {
    EXPECT_EQ(choose_candidate(GetParam().count, GetParam().draw), GetParam().chosen);
}

// With three candidates the weights total 14. Draws 0 to 8 land on the first, 9 to 12 on the
// second and 13 to 14 on the third. For 14 candidates with draw 25, the first pass spends 24, the
// zero weight at index 13 keeps the remaining 1, and a second pass gives it to index 0.
INSTANTIATE_TEST_SUITE_P(
    Draws, ChosenDraw,
    ::testing::Values(ChoiceCase{3, 0, 0}, ChoiceCase{3, 8, 0}, ChoiceCase{3, 9, 1}, ChoiceCase{3, 10, 1},
                      ChoiceCase{3, 13, 2},
                      ChoiceCase{3, 20, 0},    // 20 − 14 = 6 left after a pass: a second pass
                      ChoiceCase{3, 64, 0},    // only the low six bits count
                      ChoiceCase{3, 9998, 2},  // 9998 & 63 = 14, spent exactly by the third
                      ChoiceCase{1, 63, 0}, ChoiceCase{13, 24, 12}, ChoiceCase{14, 24, 12},
                      ChoiceCase{14, 25, 0}));

// Uses 20 candidates and nearly ten thousand draws to show that the zero weights hold for every
// draw.
TEST(MoveChoice, CandidatesFromTheFourteenthOnAreNeverChosen) {
    for (int draw = 0; draw < 9999; ++draw) ASSERT_LT(choose_candidate(20, draw), 13u) << "draw " << draw;
}

}  // namespace
}  // namespace quendrel
