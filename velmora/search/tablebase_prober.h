#pragma once
// The endgame-tablebase prober: distance-to-mate tables through the system's
// probing library (Debian's libgaviotatb) when the build found it. Without
// it the prober reports that no table files exist, every probe answers "no
// value" and the search simply goes on without tablebases.
#include <cstddef>
#include <string>

namespace velmora {

struct ProbeResult {
  enum Kind { kUnavailable, kDraw, kWin, kLoss } kind = kUnavailable;
  int moves = 0;  // distance to mate in moves for kWin and kLoss
};

class TablebaseProber {
 public:
  // Sizes the prober's cache (the library allocates it); false when it cannot.
  bool set_cache(std::size_t bytes);
  // Scans `path` and answers the largest number of men covered (0 = none).
  int initialise(const std::string& path);
  bool has_table(int whiteMen, int blackMen) const;
  ProbeResult probe(const int (&board)[64], int sideToMove, int epSquare) const;

 private:
  int max_men_ = 0;
};

}  // namespace velmora
