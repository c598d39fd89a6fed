/*
 * Benchmarks the engine by feeding the host the commands a user would type: set-up, ucinewgame,
 * loadfen, go, then a wait for the search to end. Node counts are summed over all search threads
 * and time over the searches. cmd_bench runs one named suite or every suite flagged for the full
 * run, then the bit-routine timings and perft. bench_from_command_line runs only the PGO positions
 * to a fixed depth on one thread with a fixed seed. bench_positions lists every suite's positions.
 */
#include "host/bench.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "core/search_threads.h"
#include "host/search_host.h"
#include "host/statistics.h"
#include "host/trace.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace mq {

namespace {

constexpr int kCommandLineBenchDepth = 13;  // about ten seconds

struct BenchPosition {
  const char* heading;
  const char* fen;
};

// The suites: their positions, the seconds per search, the set-up commands
// before each search, and whether an empty TYPE runs them.
struct Suite {
  const char* type;
  bool in_full_run;
  int seconds;
  std::vector<BenchPosition> positions;
  // An empty string is one pass with no command; PAWN's four entries run its position four times,
  // once per pawn hash size.
  std::vector<const char*> setup;  // each run once per entry (PAWN: the pawn hash sizes)
  const char* go = nullptr;        // the search command when not "go movetime" with the seconds
};

// Set-up commands are not undone, so an option set by one suite stays in force for the suites
// after it in this order.
const Suite kSuites[] = {
    {"PAWN", false, 10, {{"Pawn hash", "8/pp3k2/2p1pp2/3p4/3P1PP1/2P1K3/PP5P/8 w - - 0 1"}},
     {"setoption name PawnHash value 0", "setoption name PawnHash value 128", "setoption name PawnHash value 512",
      "setoption name PawnHash value 1024"}},
    {"WAC", true, 1,
     {{"WAC.001", "2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1"},
      {"WAC.004", "r1b2k1r/ppppq3/5N1p/4P2Q/4PP2/1B6/PP5P/n2K2R1 w - - 0 1"},
      {"WAC.141", "r1b1k2r/1pp1q2p/p1n3p1/3QPp2/8/1BP3B1/P5PP/3R1RK1 w kq - 0 1"}},
     {""}},
    {"M20", true, 60, {{"Rook against king", "8/8/3k4/8/8/8/8/R3K3 w - - 0 1"}}, {""}},
    {"M202", true, 60, {{"Rook against king, 2 threads", "8/8/3k4/8/8/8/8/R3K3 w - - 0 1"}},
     {"setoption name NumThreads value 2"}},
    {"F70", true, 60, {{"King and pawn ending", "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1"}}, {""}},
    {"IPU", false, 50, {{"Rook against king to depth 19", "8/8/3k4/8/8/8/8/R3K3 w - - 0 1"}}, {""},
     "go depth 19 movetime 50000"},
    {"PGO", true, 5,
     {{"Opening", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
      {"Open game", "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"},
      {"Kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"},
      {"Middlegame", "r2q1rk1/pp2bppp/2n1pn2/3p4/3P4/2NBPN2/PP3PPP/R2Q1RK1 w - - 0 1"},
      {"Queens off", "r4rk1/pp3ppp/2n1pn2/8/3P4/2N2N2/PP3PPP/R4RK1 w - - 0 1"},
      {"Rook ending", "8/5pk1/6p1/8/3R4/6P1/5PK1/r7 w - - 0 1"},
      {"Minor pieces", "8/4kp2/2n3p1/8/3B4/5PP1/5K2/8 w - - 0 1"},
      {"Passed pawns", "8/3k4/1p6/p1p5/P1P5/1P1K4/8/8 w - - 0 1"},
      {"Attack", "r1bq1rk1/pp3ppp/2nbpn2/3p4/2PP4/1PN1PN2/PB3PPP/R2QKB1R w KQ - 0 1"},
      {"Endgame", "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1"}},
     {"uci"}},
};

// Only a is upper-cased, so b must be given in capitals, as the suite types are.
bool same_type(const std::string& a, const char* b) {
  std::string upper;
  for (char c : a) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper == b;
}

// Sums the node counters of all current search threads; called after wait_for_search_end.
std::int64_t nodes_of_last_search() {
  std::int64_t nodes = 0;
  for (int i = 0; i < g_search_threads.count(); ++i)
    nodes += g_search_threads.data(i).node_count.load(std::memory_order_relaxed);
  return nodes;
}

void command(Host& h, const std::string& line) { run_command(h, line); }

// The lowest-bit, highest-bit and bit-count routines, timed over boards of
// 1, 8 and 32 set bits (the figure in brackets).
void time_bit_routines() {
  constexpr int kCalls = 20000000;
  Bitboard boards[64];
  // A fixed xorshift seed gives the same boards on every run.
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  auto random_bits = [&state] {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return state;
  };
  volatile int sink = 0;
  for (int bits : {1, 8, 32}) {
    for (Bitboard& b : boards) {
      b = 0;
      while (count_bits(b) < bits) b |= Bitboard{1} << (random_bits() & 63);
    }
    struct Routine {
      const char* name;
      int (*run)(Bitboard);
    } routines[] = {{"GetWhiteBit", lowest_square}, {"GetBlackBit", highest_square}, {"CountBits", count_bits}};
    for (const Routine& r : routines) {
      const double start = platform::seconds_now();
      std::int64_t sum = 0;  // kept, so that the calls are not optimised away
      // Alternate blocks of 64 calls flip bit 6, so the inputs vary beyond the 64 boards; the sum
      // and the volatile sink keep the results used.
      for (int i = 0; i < kCalls; ++i) sum += r.run(boards[i & 63] ^ static_cast<Bitboard>(i & 64));
      sink = sink + static_cast<int>(sum & 0xFF);
      print_line("%s[%d] time = %.2lf", r.name, bits, platform::seconds_now() - start);
    }
  }
}

}  // namespace

std::vector<std::string> bench_positions() {
  std::vector<std::string> fens;
  for (const Suite& suite : kSuites)
    for (const BenchPosition& p : suite.positions) fens.push_back(p.fen);
  return fens;
}

int bench_from_command_line(Host& h, const char* depth_text) {
  // atoi turns text that is not a number into 0, which the check below refuses with exit code 2.
  const int depth = depth_text ? std::atoi(depth_text) : kCommandLineBenchDepth;
  if (depth < 1) {
    std::fprintf(stderr, "bench: the depth must be a positive number\n");
    return 2;
  }
  // The keys come from the seed, and with them the table slots each position
  // takes: a seed of the clock would change the count from run to run.
  for (const char* setup : {"seed 1", "setoption name NumThreads value 1", "setoption name OwnBook value false",
                            "setoption name LogStats value false", "setoption name TraceLevel value 0"})
    command(h, setup);
  std::int64_t total_nodes = 0;
  double total_seconds = 0;
  for (const Suite& suite : kSuites) {
    // Only the PGO positions count toward the command-line figures.
    if (!same_type(suite.type, "PGO")) continue;
    for (const BenchPosition& p : suite.positions) {
      command(h, "ucinewgame");
      command(h, std::string("loadfen ") + p.fen);
      command(h, "go depth " + std::to_string(depth));
      wait_for_search_end();
      // The search's own time: the wait polls every 50 ms, and "go" first
      // allocates the tables that "ucinewgame" released.
      total_seconds += last_search_summary().seconds;
      total_nodes += nodes_of_last_search();
    }
  }
  print_line("Nodes searched: %lld", static_cast<long long>(total_nodes));
  print_line("Nodes/second: %lld",
             static_cast<long long>(total_seconds > 0 ? static_cast<double>(total_nodes) / total_seconds : 0.0));
  return 0;
}

void cmd_bench(Host& h, const Words& w) {
  const std::string type = w.size() > 1 ? w[1] : "";
  command(h, "setoption name ownbook value false");
  std::int64_t total_nodes = 0;
  double total_seconds = 0;
  for (const Suite& suite : kSuites) {
    // An empty TYPE takes the suites flagged in_full_run; otherwise only the suite whose type
    // matches the typed word in any case.
    if (type.empty() ? !suite.in_full_run : !same_type(type, suite.type)) continue;
    for (const char* setup : suite.setup) {
      if (*setup) command(h, setup);
      for (const BenchPosition& p : suite.positions) {
        print_line("%s", p.heading);
        command(h, "ucinewgame");
        command(h, std::string("loadfen ") + p.fen);
        const double start = platform::seconds_now();
        // The suite's own go command if it has one, else movetime in milliseconds from its
        // seconds; IPU searches to depth 19 within 50000 ms.
        command(h, suite.go ? std::string(suite.go) : "go movetime " + std::to_string(suite.seconds * 1000));
        wait_for_search_end();
        // Wall time around go and the wait, so the wait's polling and any table allocation by go
        // enter the average.
        total_seconds += platform::seconds_now() - start;
        total_nodes += nodes_of_last_search();
        command(h, "stats");
      }
    }
  }
  // ASM and PERFT are not suites: they run with an empty TYPE or by their own name, and their work
  // does not enter Avg NPS.
  if (type.empty() || same_type(type, "ASM")) time_bit_routines();
  if (type.empty() || same_type(type, "PERFT")) {
    // Perft and perfte to depth 6 run on one thread after a fresh game, and the thread option
    // stays at 1 afterwards.
    command(h, "setoption name NumThreads value 1");
    command(h, "ucinewgame");
    command(h, "perft 6");
    command(h, "perfte 6");
  }
  print_line("\nAvg NPS = %.0lf", total_seconds > 0 ? static_cast<double>(total_nodes) / total_seconds : 0.0);
  print_line("\nBenchmark Complete");
}

}  // namespace mq
