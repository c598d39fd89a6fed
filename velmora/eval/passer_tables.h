#pragma once
// Passed-pawn values by relative rank (0 = the pawn's own back rank), shared
// by the static estimate of the pawn entry and the per-pawn evaluation.
namespace velmora {

inline constexpr int kPasserUnsupportedOpening[8] = {0, 10, 10, 20, 50, 70, 100, 150};
inline constexpr int kPasserUnsupportedEndgame[8] = {0, 15, 15, 40, 70, 100, 150, 200};
// Supported: an own pawn defends the passer or stands beside it.
inline constexpr int kPasserSupportedOpening[8] = {0, 0, 15, 40, 75, 100, 150, 200};
inline constexpr int kPasserSupportedEndgame[8] = {0, 0, 25, 65, 100, 150, 190, 250};
inline constexpr int kOutsidePasserOpening[8] = {0, 10, 10, 30, 40, 50, 70, 0};
inline constexpr int kOutsidePasserEndgame[8] = {0, 20, 20, 40, 60, 80, 90, 0};

}  // namespace velmora
