#include "position/zobrist.h"

namespace velmora {

constexpr ZobristKeys kZobrist = draw_zobrist_keys();

}  // namespace velmora
