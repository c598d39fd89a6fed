#pragma once
// The static evaluation of the main engine.
//
// Scores are centipawns from white's point of view. The bounds are in
// white's frame too: a caller at a node with black to move passes
// (-beta, -alpha) and negates the result (evaluate_for_side_to_move does so).
// Outside that window the evaluation may stop early, 100 beyond the bound,
// without the piece terms.
#include <string>

#include "eval/evaluation_context.h"
#include "position/position.h"
#include "position/score.h"
#include "position/search_node.h"

namespace velmora {

int evaluate(const SearchNode& node, int alpha, int beta, const Position& pos, EvaluationContext& context);

// The same score from the side to move's point of view, with the window given
// in that frame.
inline int evaluate_for_side_to_move(const SearchNode& node, int alpha, int beta, const Position& pos,
                                     EvaluationContext& context) {
  if (node.side == kWhite) return evaluate(node, alpha, beta, pos, context);
  return -evaluate(node, -beta, -alpha, pos, context);
}

// The phase as the status line shows it: "30%(Endgame)", "71%".
std::string phase_text(int phase);

}  // namespace velmora
