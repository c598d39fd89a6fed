/*
 * Test helpers that set the root position from a FEN and play space-separated move texts onto it.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "board/board.h"

namespace glimmerock::testing {

inline void set_position(const std::string& fen) {
  static bool keys_ready = (init_keys(), true);
  (void)keys_ready;
  std::string error;
  ASSERT_TRUE(set_fen(fen, error)) << fen << ": " << error;
}

inline void play(const std::string& moves) {
  std::string text;
  for (size_t i = 0; i <= moves.size(); ++i) {
    if (i < moves.size() && moves[i] != ' ') {
      text += moves[i];
      continue;
    }
    if (text.empty()) continue;
    Move m = parse_move_text(text);
    ASSERT_NE(m, 0u) << text;
    make_move(0, m);
    // make_move writes the next ply's record; copying it back keeps every move at ply 0, so the
    // stack never grows.
    g_stack[0] = g_stack[1];
    text.clear();
  }
}

}  // namespace glimmerock::testing
