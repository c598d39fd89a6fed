#include "core/evaluate.h"

namespace mq {

int evaluate(const Board& b, int, int, int, int) {
  const int white_view = b.material[kWhite] - b.material[kBlack];
  return b.side == kWhite ? white_view : -white_view;
}

}  // namespace mq
