/*
 * Wraps the tablebase prober. The constructor asks for a 4 MB cache, tb_init records the path and
 * loads the tables, and tb_probe filters positions by their number of men before asking the
 * prober, then converts the answer with score_of.
 */
#include "search/tablebase.h"

#include <cstdio>

#include "position/position.h"
#include "position/score.h"

namespace velmora {

TablebaseAccess::TablebaseAccess() { tb_set_cache(4); }

void TablebaseAccess::tb_set_cache(int megabytes) {
  if (megabytes == cache_mb_) return;
  // cache_mb_ changes only when the prober accepts the size, so a refused size is tried again on
  // the next call.
  if (prober_.set_cache(static_cast<std::size_t>(megabytes) << 20)) cache_mb_ = megabytes;
}

std::string TablebaseAccess::tb_init(std::string path) {
  while (!path.empty() && path.back() == '\\') path.pop_back();
  path_ = path;
  if (path.empty()) return {};
  // If no cache size was ever accepted, 4 MB is tried again.
  if (cache_mb_ == 0) tb_set_cache(4);
  max_men_ = prober_.initialise(path);
  char line[64];
  if (max_men_ > 0) {
    std::snprintf(line, sizeof line, ">Found TableBase Files, up to %d men\n", max_men_);
    return line;
  }
  return ">No TableBase files found in " + path + "\n";
}

int TablebaseAccess::score_of(const ProbeResult& result) {
  switch (result.kind) {
    case ProbeResult::kDraw: return 0;
    // A win in n moves is a mate in 2n - 1 plies, a loss in n moves one in 2n.
    case ProbeResult::kWin: return kMateScore + 1 - 2 * result.moves;
    case ProbeResult::kLoss: return -kMateScore + 2 * result.moves;
    default: return kNoScore;
  }
}

int TablebaseAccess::tb_probe(const Position& position, int side, int epSquare, bool locked) const {
  const int whiteMen = 1 + position.count(kWhite, kPawn) + position.piece_count(kWhite);
  const int blackMen = 1 + position.count(kBlack, kPawn) + position.piece_count(kBlack);
  if (whiteMen + blackMen > max_men_ || !prober_.has_table(whiteMen, blackMen)) return kNoScore;
  std::unique_lock<std::mutex> guard(lock_, std::defer_lock);
  // The lock is taken only for shared probes; a single-threaded search skips it.
  if (locked) guard.lock();
  return score_of(prober_.probe(position.board, side, epSquare));
}

}  // namespace velmora
