#include "search/tablebase_prober.h"

namespace velmora {

bool TablebaseProber::set_cache(std::size_t) { return true; }

int TablebaseProber::initialise(const std::string&) {
  max_men_ = 0;
  return max_men_;
}

bool TablebaseProber::has_table(int, int) const { return false; }

ProbeResult TablebaseProber::probe(const int (&)[64], int, int) const { return {}; }

}  // namespace velmora
