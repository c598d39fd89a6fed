/*
 * Checks incremental make and unmake against recomputation. Random games from several start
 * positions try every legal move three ways: the result is compared with a position rebuilt from
 * scratch, a search node's incremental check is compared with the full test, and both entry points
 * (make_for_side and the raw per-colour functions) must restore the position exactly. Further
 * tests fix null moves to a side-key toggle, Chess960 castling to the standard king and rook
 * files, castling-rights updates, the record bookkeeping in apply_move, and the messages printed
 * for impossible moves. Positions are compared whole with ==, so any field left stale fails.
 */
#include <gtest/gtest.h>

#include <random>

#include "board_test_support.h"
#include "position/make_move.h"
#include "position/movegen.h"
#include "position/notation.h"
#include "position/search_node.h"
#include "position/zobrist.h"

namespace velmora {
namespace {

using testing::CapturedMessages;
using testing::rebuilt;
using testing::record_of;

using testing::move_of;

// Calls the per-colour make function directly instead of going through make_for_side, so both
// entry points get exercised. Any side other than kWhite goes to make_black.
void make_raw(Position& pos, int side, Move move, const CastlingRights& castling) {
  side == kWhite ? make_white(pos, move, castling) : make_black(pos, move, castling);
}

// Unmake counterpart of make_raw. The tests always pass it the same side, move and castling rights
// that made the move.
void unmake_raw(Position& pos, int side, Move move, const CastlingRights& castling) {
  side == kWhite ? unmake_white(pos, move, castling) : unmake_black(pos, move, castling);
}

// Along random games, every legal move is made and taken back: the position
// after the move equals one built from scratch, the checks found
// incrementally equal the full test, and unmake restores every field.
TEST(MakeUnmake, RandomGamesAgreeWithRecomputation) {
  const char* starts[] = {
      kStartFen,
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -",
      "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq -",
      "1r1k2r1/pppppppp/8/8/8/8/PPPPPPPP/1R1K2R1 w GBgb -",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -",
  };
  // A fixed seed makes every run pick the same moves, so a failing position can be reproduced.
  std::mt19937 random(2024);
  for (const char* fen : starts) {
    EpdRecord game = record_of(fen);
    SearchNode parent;
    init_root_node(parent, game, 0);
    // At most 120 plies per start position; the game stops early when the side to move has no
    // legal move.
    for (int ply = 0; ply < 120; ++ply) {
      const std::vector<Move> moves = legal_moves(game);
      if (moves.empty()) break;
      // Each trial move starts from a fresh copy of this snapshot, so a bad make or unmake cannot
      // spoil the next trial.
      const Position before = game.position;
      for (Move move : moves) {
        Position pos = before;
        make_for_side(pos, game.side, move, game.castling);
        // rebuilt is given the side now to move (1 - game.side), so its key includes the side
        // toggle. The FEN and long SAN in the message name the failing move.
        ASSERT_EQ(pos, rebuilt(pos, 1 - game.side)) << write_fen(game) << " " << san_plain(move, true);
        SearchNode child;
        // The child node works out check incrementally from the parent; it must match the full
        // check_info for the side now to move.
        child_node(child, parent, move, pos);
        ASSERT_EQ(child.check, check_info(pos, 1 - game.side)) << write_fen(game) << " " << san_plain(move, true);
        unmake_for_side(pos, game.side, move, game.castling);
        ASSERT_EQ(pos, before);
        // A second round through the raw per-colour functions, starting from the position the
        // first unmake restored.
        make_raw(pos, game.side, move, game.castling);
        unmake_raw(pos, game.side, move, game.castling);
        ASSERT_EQ(pos, before);
      }
      // Uniform pick by index: with 20 legal moves, a draw of 45 selects moves[5].
      const Move chosen = moves[random() % moves.size()];
      apply_move(game, chosen);
      SearchNode next;
      // Builds the node for the played move from the same parent, so its castling rights,
      // en-passant square and key can be compared with what apply_move wrote into the record.
      child_node(next, parent, chosen, game.position);
      ASSERT_EQ(next.castling, game.castling);
      ASSERT_EQ(en_passant_square(next), game.en_passant);
      ASSERT_EQ(next.key, game.position.key);
      // Cleared before the copy, so the node that becomes the next parent carries no link to the
      // one it replaces.
      next.parent = nullptr;
      parent = next;
    }
  }
}

// A null move changes nothing but the key, which it XORs with the side value; unmake XORs it back.
TEST(MakeUnmake, NullMoveOnlyTogglesTheSideKey) {
  const EpdRecord record = record_of(kStartFen);
  Position pos = record.position;
  make_white(pos, kEmptyMove, record.castling);
  Position expected = record.position;
  expected.key ^= kZobrist.side;
  EXPECT_EQ(pos, expected);
  unmake_white(pos, kEmptyMove, record.castling);
  EXPECT_EQ(pos, record.position);
}

// Squares count 0 to 63 from a1 along each rank (e2e4 is 12 to 28). So 6 is g1, 5 is f1, 62 is g8,
// 61 is f8, 2 is c1 and 3 is d1.
TEST(MakeUnmake, Chess960CastlingLandsOnTheStandardFiles) {
  struct Case {
    const char* fen;
    int type;
    int king;
    int rook;
  };
  const Case cases[] = {
      {"6k1/8/8/8/8/8/8/6KR w H -", kCastleKingSide, 6, 5},   // king stays on g1
      {"1k6/8/8/8/8/8/8/RK6 w A -", kCastleQueenSide, 2, 3},
      {"1r1k2r1/pppppppp/8/8/8/8/PPPPPPPP/1R1K2R1 b GBgb -", kCastleKingSide, 62, 61},
      {"1r1k2r1/pppppppp/8/8/8/8/PPPPPPPP/1R1K2R1 w GBgb -", kCastleQueenSide, 2, 3},
  };
  for (const Case& c : cases) {
    EpdRecord record = record_of(c.fen);
    apply_move(record, castling_move(c.type));
    // apply_move has already passed the turn, so the side that castled is 1 - record.side.
    EXPECT_EQ(record.position.king_square[1 - record.side], c.king) << c.fen;
    EXPECT_EQ(piece_kind(record.position.board[c.rook]), kRook) << c.fen;
    EXPECT_EQ(record.position, rebuilt(record.position, record.side)) << c.fen;
  }
}

// Rights are written as FEN letters, with Chess960 rights named by rook file (G, B). Moving a rook
// off its home square drops only its letter, taking a rook on its home square drops the opponent's
// letter, and a king move or castling drops both of the mover's letters.
TEST(MakeUnmake, CastlingRightsAfterAMove) {
  struct Case {
    const char* fen;
    const char* move;
    const char* rights;
  };
  const Case cases[] = {
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "Rxh8", "Qq"},   // leaves h1, takes on h8
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "Ra2", "Kkq"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "Kf1", "kq"},
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -", "O-O", "kq"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "O-O-O", "KQ"},  // white keeps both
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -", "O-O", "KQ"},
      {"1r1k2r1/8/8/8/8/8/8/1R1K2R1 w GBgb -", "Rg2", "Bgb"},
      {"1r1k2r1/pppppppp/8/8/8/8/PPPPPPPP/1R1K2R1 b GBgb -", "O-O", "GB"},
  };
  for (const Case& c : cases) {
    EpdRecord record = record_of(c.fen);
    apply_move(record, move_of(record, c.move));
    EXPECT_EQ(castling_text(record.castling), c.rights) << c.fen << " " << c.move;
  }
}

// After e4 the en-passant square is 20, the e3 square passed over, even though no black pawn can
// take there. The key must match a full compute_key for Black to move.
TEST(MakeUnmake, ApplyMoveKeepsTheRecordInStep) {
  EpdRecord record = record_of(kStartFen);
  apply_move(record, move_of(record, "e4"));
  EXPECT_EQ(record.side, kBlack);
  EXPECT_EQ(record.en_passant, 20);
  EXPECT_EQ(record.position.key, compute_key(record.position, kBlack));
  apply_move(record, move_of(record, "Nf6"));
  // Nf6 is not a double pawn step, so the square is cleared, and the FEN then writes '-' for it.
  EXPECT_EQ(record.en_passant, kNoSquare);
  EXPECT_EQ(write_fen(record), "rnbqkb1r/pppppppp/5n2/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -");
  EXPECT_EQ(record.position, rebuilt(record.position, kWhite));
}

TEST(MakeUnmake, ImpossibleMovesAreReported) {
  CapturedMessages messages;
  const EpdRecord record = record_of(kStartFen);
  Position pos = record.position;
  // make_white rejects this move type and prints the move in coordinates. The position still gets
  // the side-key toggle and nothing else, and unmake_white undoes exactly that.
  make_white(pos, make_move(12, 28, 14), record.castling);
  EXPECT_EQ(messages.str(), "move e2e4 is illegal in makemove_BLANC\n");
  Position expected = record.position;
  expected.key ^= kZobrist.side;
  EXPECT_EQ(pos, expected);
  unmake_white(pos, make_move(12, 28, 14), record.castling);
  EXPECT_EQ(pos, record.position);

  struct Case {
    int side;
    Move move;
    const char* make_text;
    const char* unmake_text;
  };
  // Knight moves carrying captured-piece values that make and unmake reject. Each step prints its
  // own message, the knight is still moved as though nothing were captured, and unmake restores
  // the start position.
  const Case cases[] = {
      {kWhite, make_move(6, 21, kKnightMove, 6), "illegal piece 6 \n", "illegal piece 6 in unmakemove_BLANC\n"},
      {kBlack, make_move(62, 45, kKnightMove, 9), "illegal piece 9", "illegal piece 9 inconnue"},
  };
  for (const Case& c : cases) {
    Position board = record.position;
    messages.clear();
    make_raw(board, c.side, c.move, record.castling);
    EXPECT_EQ(messages.str(), c.make_text);
    EXPECT_EQ(board.board[move_to(c.move)], piece_code(c.side, kKnight));  // made as a quiet move
    messages.clear();
    unmake_raw(board, c.side, c.move, record.castling);
    EXPECT_EQ(messages.str(), c.unmake_text);
    EXPECT_EQ(board, record.position);
  }
  messages.clear();
  Position black = record.position;
  // The black make path reports with its own message text.
  make_black(black, make_move(52, 36, 15), record.castling);
  EXPECT_EQ(messages.str(), "move e7e5 is illegal in makemove_NOIR\n");
}

}  // namespace
}  // namespace velmora
