#pragma once
// The search: iterative deepening over a principal-variation alpha-beta
// search with quiescence. Depths and plies inside the tree are counted in
// quarter plies (one ply costs 4).
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/board.h"
#include "core/move_picker.h"
#include "core/score.h"
#include "core/search_stats.h"
#include "platform/spin_lock.h"

namespace mq {

constexpr int kMaxPly = 96;
static_assert(kMateValue - kMateBound == kMaxPly);

struct PvLine {
  BitMove moves[kMaxPly];
  int count = 0;
  int output_length = 0;  // the variation's length for the output (a hash hit stores its draft here)
  int score = 0;
  void clear() { count = output_length = 0; }
  // This line becomes `move` followed by `child`.
  void set(BitMove move, const PvLine& child) {
    moves[0] = move;
    const int n = child.count < kMaxPly - 1 ? child.count : kMaxPly - 1;
    for (int i = 0; i < n; ++i) moves[i + 1] = child.moves[i];
    count = n + 1;
    output_length = child.output_length + 1;
  }
};

struct SplitPoint;

constexpr int kPruned = -1000;  // move_adjustment: the move is skipped

struct Node {
  int alpha = -kInfinity, beta = kInfinity;
  int depth = 0;  // quarter plies
  int ply = 0;    // whole plies from the root
  bool null_allowed = true;
  int recapture = kNoSquare;  // target of the previous move when it captured
  int extension = 0;          // 4 in a single-reply node
  bool in_check = false;
  bool mate_threat = false;
  bool single_reply = false;
  int eval = 0;  // corrected static evaluation
  int king_value[2] = {-32000, -32000};
  BitMove hash_move = kNoMove;
  MovePicker picker;
  // Results of the move loop.
  int best = -kInfinity;
  BitMove best_move = kNoMove;
  int searched = 0;
  SplitPoint* split = nullptr;  // set while the node is split (in the owner's record)
};

// A node whose remaining moves several threads search. Its shared data stays
// in the owner's node record (picker, moves searched, best score and move)
// and variation, which the workers reach through the pointers.
// Each on its own cache line: its lock and status are written by one thread
// while others poll the status of their chains.
struct alignas(64) SplitPoint {
  std::atomic<int> owner{0};
  std::atomic<int> status{0};            // 0 free, 1 active, 2 cut off
  std::atomic<std::uint32_t> active{0};  // one bit per recruited worker
  SplitPoint* parent = nullptr;          // the owner's enclosing split point
  platform::SpinLock lock;
  Node* node = nullptr;
  PvLine* pv = nullptr;
};

constexpr int kMaxSplitPoints = 8;

// Thread states the search reads and writes (the pool knows the others).
constexpr int kIdleState = 0;
constexpr int kSplitState = 5;

// What every search thread of one search shares with the driver and the host.
struct SearchShared {
  std::atomic<bool> abort{false};
  std::atomic<bool> pondering{false};
  std::atomic<int> best_score{0};
  std::atomic<int> root_move_number{0};
  std::atomic<std::int64_t> progress_mark{2000000};
  bool uci = false;
  std::atomic<bool> honour_abort{false};  // from the second iteration on
  std::uint32_t node_mask = 1023;
  bool short_time[2] = {false, false};
  int num_beers = 0;
  int positions_played = 0;   // the table's age
  int full_move = 1;          // for the console's variation text
  double start_time = 0;
  std::function<void(int level, const std::string&)> trace;
  // Whether iteration + 1 may start (the time rule).
  std::function<bool(int iteration, double elapsed, double previous)> next_iteration_fits;
  // Polled every (mask + 1) nodes; true stops the search.
  std::function<bool(std::int64_t nodes, int root_move, int best_score)> need_to_abort;
};

// One search thread's own data (killers, history and deltas are per thread,
// so threads never share them).
struct SearchThread {
  int index = 0;
  Board board;
  std::vector<Key> key_line;  // game history, then the search's own keys
  int game_ply = 0;           // index of the root position in the key line
  SearchStats stats;
  std::atomic<std::int64_t> node_count{0};  // full and quiescence nodes; read by other threads
  int sel_depth = 0;
  OrderingTables ordering;
  std::int64_t delta_sum[kMaxPly] = {};
  std::int32_t delta_count[kMaxPly] = {};
  // Parallel search: the thread's state word, the split point it works for
  // (or none), its stack of split points and its work record.
  // On its own cache line: other threads poll it, while the owner writes the
  // delta table before it at every move.
  alignas(64) std::atomic<int> state{0};
  SplitPoint* sp = nullptr;
  SplitPoint split_points[kMaxSplitPoints];
  int split_count = 0;
  Node work_node;
  std::int64_t idle_since_ms = 0, idle_ms = 0;
  void clear_for_search();
};

struct SearchLimits {
  int max_depth = 96;
  std::vector<BitMove> solutions;  // test mode: stop once the best move is one of them
  bool single_reply_stops = true;  // not when pondering
  int last_score = 0;               // the own side's score of the last search
};

struct SearchResult {
  PvLine pv;
  int score = 0;
  int iterations = 0;
};

// Lines of output go through this sink (whole lines, no line feed).
using LineSink = std::function<void(const std::string&)>;

// Runs the iterations on `thread`; the caller prepared its board and key line.
SearchResult iterate(SearchThread& thread, SearchShared& shared, const SearchLimits& limits, const LineSink& out,
                     const std::function<double()>& now);

// The total node count of every search thread (full and quiescence nodes).
std::int64_t total_nodes();
// The counters and the delta table of every search thread, summed.
SearchStats summed_search_stats();
void summed_deltas(std::int64_t sum[kMaxPly], std::int64_t count[kMaxPly]);
int search_thread_count();
SearchThread& search_thread(int i);

// Run by a thread whose state is kSplitState: searches at its split point,
// then returns to idle.
void work_at_split_point(SearchThread& thread, SearchShared& shared);

// Registry of the threads taking part (for node totals); set by the pool.
void set_search_threads(SearchThread* const* threads, int count);

// The console table line's score text.
std::string console_score(int score);

}  // namespace mq
