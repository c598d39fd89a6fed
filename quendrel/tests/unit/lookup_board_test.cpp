/*
 * Checks how LookupBoard plays moves. Lines are replayed from the initial position, and after
 * every move the incrementally updated keys must match keys computed from scratch. Castling must
 * move the rook and en passant must remove the passed pawn. Corrupt moves played on hand-built
 * boards must also keep the keys consistent and leave every border cell alone. Expected piece
 * codes are raw numbers, with 1 for an empty cell.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "lookup_board.h"
#include "test_books.h"

namespace quendrel {
namespace {

using testing::cell_of;

// A square name and the piece code placed or expected there.
struct PlacedPiece {
    std::string square;
    std::uint8_t code;
};

struct ReplayCase {
    const char* name;
    std::vector<std::string> moves;
    std::vector<PlacedPiece> expected;
};

std::ostream& operator<<(std::ostream& out, const ReplayCase& c) { return out << c.name; }

// After every move the incrementally kept keys must equal those computed from
// scratch, or lookups would miss positions reached through these moves.
class ReplayFromInitial : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(ReplayFromInitial, KeepsKeysAndMovesSpecialPieces) {
    const KeyTables tables = testing::make_key_tables();
    LookupBoard board(tables);
    board.set_initial();
    // Starting from kStartKeys means the first move's check also tests those keys against a
    // scratch computation.
    board.set_keys(kStartKeys);
    for (const auto& move : GetParam().moves) {
        board.play(cell_of(move.substr(0, 2)), cell_of(move.substr(2, 2)));
        // ASSERT stops at the first move that breaks the keys and names it, since later checks
        // would only repeat the failure.
        ASSERT_EQ(board.keys(), board.keys_from_scratch()) << "after " << move;
    }
    for (const auto& piece : GetParam().expected)
        EXPECT_EQ(board.at(cell_of(piece.square)), piece.code) << piece.square;
}

// Castling e1g1 must also bring the h1 rook to f1, and e8c8 the a8 rook to d8. En passant e5d6
// must empty d5, the cell of the captured pawn.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReplayFromInitial,
    ::testing::Values(
        ReplayCase{"capture", {"e2e4", "d7d5", "e4d5"}, {{"d5", 2}, {"e4", 1}}},
        ReplayCase{"white_castles_short",
                   {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "g8f6", "e1g1"},
                   {{"g1", 7}, {"f1", 5}, {"h1", 1}, {"e1", 1}}},
        ReplayCase{"black_castles_long",
                   {"d2d4", "d7d5", "c1f4", "c8f5", "b1c3", "b8c6", "d1d2", "d8d7", "e2e3", "e8c8"},
                   {{"c8", 13}, {"d8", 11}, {"a8", 1}, {"b8", 1}, {"e8", 1}}},
        ReplayCase{"white_en_passant", {"e2e4", "a7a6", "e4e5", "d7d5", "e5d6"}, {{"d6", 2}, {"d5", 1}}},
        ReplayCase{"black_en_passant", {"a2a3", "d7d5", "a3a4", "d5d4", "e2e4", "d4e3"}, {{"e3", 8}, {"e4", 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct CorruptMoveCase {
    const char* name;
    std::vector<PlacedPiece> pieces;
    std::string move;
    std::vector<PlacedPiece> expected;
};

std::ostream& operator<<(std::ostream& out, const CorruptMoveCase& c) { return out << c.name; }

// Records no sound book holds must still change only playing cells.
class CorruptMove : public ::testing::TestWithParam<CorruptMoveCase> {};

TEST_P(CorruptMove, IsPlayedOnTheBoardOnly) {
    const KeyTables tables = testing::make_key_tables();
    LookupBoard board(tables);
    // Pieces are placed with put, and the keys are then set from scratch, so only the move itself
    // can make them diverge.
    for (const auto& piece : GetParam().pieces) board.put(cell_of(piece.square), piece.code);
    board.set_keys(board.keys_from_scratch());
    board.play(cell_of(GetParam().move.substr(0, 2)), cell_of(GetParam().move.substr(2, 2)));
    EXPECT_EQ(board.keys(), board.keys_from_scratch());
    for (const auto& piece : GetParam().expected)
        EXPECT_EQ(board.at(cell_of(piece.square)), piece.code) << piece.square;
    // Every non-playing cell must still hold kBorder, so no corrupt move writes outside the board.
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (is_playing_cell(cell)) continue;
        EXPECT_EQ(board.at(cell), kBorder) << "border cell " << cell;
    }
}

// A king moving to h1 or a8 finds no rook cell beyond it, so only the king moves and the piece
// beside it stays put. A pawn that reaches the back rank off its file, or moves onto the last
// rank, stays a pawn. A move from an empty cell writes an empty cell to its target.
INSTANTIATE_TEST_SUITE_P(
    Records, CorruptMove,
    ::testing::Values(
        CorruptMoveCase{"king_to_h_file_has_no_rook_cell", {{"f1", 7}, {"g1", 4}}, "f1h1",
                        {{"h1", 7}, {"f1", 1}, {"g1", 4}}},
        CorruptMoveCase{"king_to_a_file_has_no_rook_cell", {{"c8", 13}, {"b8", 9}}, "c8a8",
                        {{"a8", 13}, {"c8", 1}, {"b8", 9}}},
        CorruptMoveCase{"white_pawn_off_file_to_first_rank", {{"b2", 2}}, "b2a1", {{"a1", 2}, {"b2", 1}}},
        CorruptMoveCase{"black_pawn_off_file_to_last_rank", {{"b7", 8}}, "b7c8", {{"c8", 8}, {"b7", 1}}},
        CorruptMoveCase{"move_from_an_empty_cell", {{"a1", 5}}, "e4e5", {{"a1", 5}, {"e5", 1}}},
        CorruptMoveCase{"pawn_on_last_rank_stays_a_pawn", {{"a7", 2}}, "a7a8", {{"a8", 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quendrel
