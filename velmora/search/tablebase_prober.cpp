#include "search/tablebase_prober.h"

#ifdef VELMORA_TABLEBASES

#include <gtb-probe.h>

#include <filesystem>
#include <mutex>
#include <system_error>

#include "position/position.h"

// The probing library keeps its tables, paths and cache process-wide: every
// prober shares them, and they stay until the process ends.
namespace velmora {
namespace {

std::mutex library_lock;
const char** library_paths = nullptr;
std::size_t cache_bytes = std::size_t{4} << 20;
constexpr int kWdlCacheShare = 32;  // of 128: the probes read distances, the rest is theirs

// The compression scheme of the table files in `folder` (".gtb" is
// uncompressed, ".gtb.cp1" to ".gtb.cp4" the four schemes), or -1 when it holds none.
int scheme_in(const std::string& folder) {
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    const std::size_t at = name.rfind(".gtb");
    if (at == std::string::npos) continue;
    const std::string suffix = name.substr(at + 4);
    if (suffix.empty()) return tb_UNCOMPRESSED;
    if (suffix.size() == 4 && suffix.compare(0, 3, ".cp") == 0 && suffix[3] >= '1' && suffix[3] <= '4') {
      return suffix[3] - '0';
    }
  }
  return -1;
}

int men_available() {
  const unsigned bits = tb_availability();
  if (bits & (1u << 4)) return 5;
  if (bits & (1u << 2)) return 4;
  if (bits & 1u) return 3;
  return 0;
}

}  // namespace

bool TablebaseProber::set_cache(std::size_t bytes) {
  std::lock_guard<std::mutex> guard(library_lock);
  cache_bytes = bytes;
  if (!tb_is_initialized()) return true;
  return tbcache_restart(bytes, kWdlCacheShare) != 0;
}

int TablebaseProber::initialise(const std::string& path) {
  std::lock_guard<std::mutex> guard(library_lock);
  max_men_ = 0;
  const int scheme = scheme_in(path);
  if (scheme < 0) return 0;
  const char** previous = library_paths;
  library_paths = tbpaths_add(tbpaths_init(), path.c_str());
  if (tb_is_initialized()) {
    tb_restart(0, scheme, library_paths);
    tbcache_restart(cache_bytes, kWdlCacheShare);
  } else {
    tb_init(0, scheme, library_paths);
    tbcache_init(cache_bytes, kWdlCacheShare);
  }
  if (previous) tbpaths_done(previous);
  max_men_ = men_available();
  return max_men_;
}

bool TablebaseProber::has_table(int whiteMen, int blackMen) const {
  // The library answers "unknown" itself for a material it has no file for.
  return max_men_ > 0 && whiteMen + blackMen <= max_men_;
}

ProbeResult TablebaseProber::probe(const int (&board)[64], int sideToMove, int epSquare) const {
  unsigned whiteSquares[17], blackSquares[17];
  unsigned char whitePieces[17], blackPieces[17];
  int white = 0, black = 0;
  for (int square = 0; square < 64; ++square) {
    const int piece = board[square];
    if (piece > 0 && white < 16) {
      whiteSquares[white] = static_cast<unsigned>(square);
      whitePieces[white++] = static_cast<unsigned char>(piece);
    } else if (piece < 0 && black < 16) {
      blackSquares[black] = static_cast<unsigned>(square);
      blackPieces[black++] = static_cast<unsigned char>(-piece);
    }
  }
  whiteSquares[white] = blackSquares[black] = tb_NOSQUARE;
  whitePieces[white] = blackPieces[black] = tb_NOPIECE;
  const unsigned ep = epSquare >= 0 && epSquare < 64 ? static_cast<unsigned>(epSquare) : unsigned{tb_NOSQUARE};
  unsigned info = tb_UNKNOWN, plies = 0;
  // Positions with castling rights never reach the tables' few men in a game
  // that matters: the probe passes none.
  if (!tb_probe_hard(sideToMove == kWhite ? tb_WHITE_TO_MOVE : tb_BLACK_TO_MOVE, ep, tb_NOCASTLE, whiteSquares,
                     blackSquares, whitePieces, blackPieces, &info, &plies)) {
    return {};
  }
  ProbeResult result;
  if (info == tb_DRAW) {
    result.kind = ProbeResult::kDraw;
  } else if (info == tb_WMATE || info == tb_BMATE) {
    const bool sideToMoveWins = (info == tb_WMATE) == (sideToMove == kWhite);
    // `plies` counts to the mate: odd for the winner to move, even for the loser.
    result.kind = sideToMoveWins ? ProbeResult::kWin : ProbeResult::kLoss;
    result.moves = sideToMoveWins ? static_cast<int>(plies + 1) / 2 : static_cast<int>(plies) / 2;
  }
  return result;
}

}  // namespace velmora

#else  // no probing library in this build: no table is ever found

namespace velmora {

bool TablebaseProber::set_cache(std::size_t) { return true; }

int TablebaseProber::initialise(const std::string&) {
  max_men_ = 0;
  return max_men_;
}

bool TablebaseProber::has_table(int, int) const { return false; }

ProbeResult TablebaseProber::probe(const int (&)[64], int, int) const { return {}; }

}  // namespace velmora

#endif
