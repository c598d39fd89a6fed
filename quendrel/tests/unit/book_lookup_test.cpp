/*
 * Drives BookLookup end to end, using books written by the test helpers. initialize loads a
 * preferred and a main book, and find reports the candidates and the move a draw picks. The
 * fixture enters a scratch folder and writes freshly made key files there for each test, then
 * returns to the previous folder afterwards. The cases cover the draw, the preferred book
 * overriding the main one, unknown positions and rejected position text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "book_lookup.h"
#include "include/quendrel.h"
#include "test_books.h"

namespace quendrel {
namespace {

constexpr const char* kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* kAfterE4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";
constexpr const char* kAfterD4 = "rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 1";

// The key files are read from the current folder, so each test runs in its own.
class BookLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved so that TearDown can return to it once this test's folder is done with.
        previous_folder_ = std::filesystem::current_path();
        // The folder must be entered before the key files are written, so that they land where the
        // lookup reads them.
        std::filesystem::current_path(folder_.path());
        const KeyTables tables = testing::make_key_tables();
        testing::write_file("random1.bin", testing::key_file_bytes(tables.first));
        testing::write_file("random2.bin", testing::key_file_bytes(tables.second));
    }
    void TearDown() override { std::filesystem::current_path(previous_folder_); }

    // Writes both books as files under fixed names and returns the status from initialize, so a
    // test can assert which books loaded.
    int load(const std::vector<std::vector<std::string>>& preferred,
             const std::vector<std::vector<std::string>>& main) {
        testing::write_file("preferred.bin", testing::encode_book(preferred));
        testing::write_file("main.bin", testing::encode_book(main));
        return lookup_.initialize("preferred.bin", "main.bin");
    }

    // The candidates and the chosen move, as "e2e4" texts.
    std::pair<std::vector<std::string>, std::string> find(const char* text, int draw = 0) {
        LookupAnswer answer;
        // Every find here is expected to accept its text; the rejected-text test calls the lookup
        // directly instead.
        EXPECT_EQ(lookup_.find(text, draw, answer), QUENDREL_POSITION_ACCEPTED) << text;
        std::vector<std::string> moves;
        for (std::size_t i = 0; i < answer.candidates.size(); ++i) moves.push_back(name(answer.candidates[i]));
        // chosen indexes into candidates; the text is empty when no move was chosen.
        return {moves, answer.chosen ? name(answer.candidates[*answer.chosen]) : ""};
    }

    // Cells hold the file in the tens and the rank in the units: cell 42 gives 'a' + 4 and '0' +
    // 2, which is "e2".
    static std::string name(const Candidate& move) {
        return {static_cast<char>('a' + move.from_cell / 10), static_cast<char>('0' + move.from_cell % 10),
                static_cast<char>('a' + move.to_cell / 10), static_cast<char>('0' + move.to_cell % 10)};
    }

    BookLookup lookup_;

private:
    testing::ScratchFolder folder_;
    std::filesystem::path previous_folder_;
};

// The expected picks pin the mapping from draw to candidate for three first moves: draws 0 and 20
// give e2e4, 10 gives d2d4 and 13 gives c2c4.
TEST_F(BookLookupTest, DrawChoosesAmongCandidatesByWeight) {
    ASSERT_EQ(load({}, {{"e2e4"}, {"d2d4"}, {"c2c4"}}), QUENDREL_BOTH_BOOKS_LOADED);
    const std::pair<int, std::string> draws[] = {{0, "e2e4"}, {10, "d2d4"}, {13, "c2c4"}, {20, "e2e4"}};
    for (const auto& [draw, chosen] : draws) EXPECT_EQ(find(kStart, draw).second, chosen) << "draw " << draw;
}

// After 1.d4 the preferred book's d7d5 hides the main book's g8f6. After 1.e4 the preferred book
// has no move, so the main book's e7e5 comes back.
TEST_F(BookLookupTest, PreferredBookAnswersAloneWhenItKnowsAMove) {
    ASSERT_EQ(load({{"d2d4", "d7d5"}, {"c2c4", "e7e5"}}, {{"e2e4", "e7e5"}, {"d2d4", "g8f6"}}),
              QUENDREL_BOTH_BOOKS_LOADED);
    EXPECT_EQ(find(kStart).first, (std::vector<std::string>{"d2d4", "c2c4"}));
    EXPECT_EQ(find(kAfterD4).first, (std::vector<std::string>{"d7d5"}));
    EXPECT_EQ(find(kAfterE4).first, (std::vector<std::string>{"e7e5"}));
}

// The book holds only white's first move, so black to move after 1.e4 gives empty candidates and
// an empty chosen text.
TEST_F(BookLookupTest, UnknownPositionChoosesNothing) {
    ASSERT_EQ(load({}, {{"e2e4"}}), QUENDREL_BOTH_BOOKS_LOADED);
    EXPECT_EQ(find(kAfterE4), (std::pair<std::vector<std::string>, std::string>{{}, ""}));
}

// Rejected text must leave the answer with no candidates and no chosen move, not with partial
// results.
TEST_F(BookLookupTest, RejectedTextGivesNoCandidates) {
    ASSERT_EQ(load({}, {{"e2e4"}}), QUENDREL_BOTH_BOOKS_LOADED);
    LookupAnswer answer;
    EXPECT_EQ(lookup_.find("rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w", 0, answer),
              QUENDREL_POSITION_REJECTED);
    EXPECT_TRUE(answer.candidates.empty());
    EXPECT_FALSE(answer.chosen);
}

}  // namespace
}  // namespace quendrel
