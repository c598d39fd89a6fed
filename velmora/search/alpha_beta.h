#pragma once
// The recursive search below the root: principal-variation alpha-beta with
// table cutoffs, extensions, null move and reductions, and the quiescence
// search with checking moves.
#include "position/search_node.h"
#include "search/principal_variation.h"
#include "search/thread_context.h"

namespace velmora {

// Node kinds: 0 principal variation (full window), -1 null-window probe, 1 expected cut.
constexpr int kPvNode = 0;
constexpr int kProbeNode = -1;
constexpr int kCutNode = 1;

int AlphaBeta(ThreadContext& context, SearchNode& node, int alpha, int beta, int depth, PrincipalVariation& pv,
              bool nullAllowed, int kind);
int Quiesce(ThreadContext& context, SearchNode& node, int alpha, int beta, int qmark, PrincipalVariation& pv,
            int kind);

}  // namespace velmora
