#pragma once
// Turning the solve times of a test set into Elo differences. The model: an
// engine twice as slow needs twice the time for the same score, which is
// worth 60 Elo; a score that one set did not reach within its time limit is
// extrapolated from how fast the other set's score grows with time.
#include <optional>
#include <string>
#include <vector>

namespace velmora {

inline constexpr int kNoElo = -9999;  // the sets cannot be compared

struct TestSet {
  std::string name;      // the battery section, "TEST ..."
  std::string epd_file;
  double max_time = 1;   // seconds per position
  int consecutive = 0;   // solving iterations that end a position early, 0 never
  double weight = -1;    // in the average over the battery
  std::vector<double> times;  // per position: seconds to solution, negative when unsolved
};

// Positions solved within x seconds, and that count over all positions (0 for an empty set).
int solved_within(const TestSet& set, double x);
double score_within(const TestSet& set, double x);
// The average time of the positions solved within x; nothing when none was.
std::optional<double> mean_within(const TestSet& set, double x);

// 60 x log2(t1 / t2), truncated; kNoElo unless both times are positive.
int elo60(double t1, double t2);

// How much of the failures one halving of the time adds back, relative to
// the score s; nothing without enough data.
std::optional<double> growth(const TestSet& set, double s);
// The time the set would need to reach the score s; nothing when it cannot be told.
std::optional<double> time_to_reach(const TestSet& set, double s);

// Elo of set a over set b; kNoElo when they cannot be compared (different
// sizes, or one of them solved nothing).
int elo_over(const TestSet& a, const TestSet& b);

// The self-check of the model on one set: the Elo of a 2x and a 10x slower
// engine, of the test repeated twice and of half the time limit, each with
// what it should be. Returns the text, "\n" ended.
std::string consistency_check(const TestSet& set);

}  // namespace velmora
