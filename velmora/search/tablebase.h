#pragma once
// Access to endgame tablebases: the path, the prober's cache, the number of
// men covered, and the conversion of a probe into a search score.
#include <mutex>
#include <string>

#include "position/position.h"
#include "search/tablebase_prober.h"

namespace velmora {


class TablebaseAccess {
 public:
  TablebaseAccess();

  // Initialises the prober with `path` (trailing backslashes removed). Returns
  // the diagnostic line to print, or an empty text for an empty path.
  std::string tb_init(std::string path);
  // Hands the prober a new cache of `megabytes` when the size changes.
  void tb_set_cache(int megabytes);
  // Score of the position for the side to move, or kNoScore. `locked` makes
  // concurrent probes from several search threads take the tablebase lock.
  int tb_probe(const Position& position, int side, int epSquare, bool locked) const;

  int max_men() const { return max_men_; }
  int cache_mb() const { return cache_mb_; }
  const std::string& path() const { return path_; }

  // The conversion of a prober answer into the search's score convention.
  static int score_of(const ProbeResult& result);

 private:
  std::string path_;
  int cache_mb_ = 0;  // the prober holds the cache itself
  int max_men_ = 0;
  TablebaseProber prober_;
  mutable std::mutex lock_;
};

}  // namespace velmora
