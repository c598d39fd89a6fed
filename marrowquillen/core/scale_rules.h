#pragma once
// Scale adjustments of known drawish endings, made on the evaluation's own
// copy of the material entry's factors before the second lazy test.
#include <cstdint>

#include "core/board.h"

namespace mq {

// King and pawn against king: 16 when the pawn side can win, else 0.
int king_pawn_scale(const Board& b, int pawn_side);

void adjust_scales(const Board& b, std::uint8_t scale[2]);

}  // namespace mq
