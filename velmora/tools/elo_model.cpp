/*
 * Turns the per-position solve times of two runs into an Elo difference. elo_over takes the set
 * with the higher score and asks time_to_reach how long the other set would need for that score.
 * It then converts the ratio of that time to the stronger set's mean solve time with elo60.
 * time_to_reach extrapolates beyond the time limit using growth, the share of failures that a time
 * halving recovers. consistency_check runs the model on altered copies of one set whose expected
 * Elo is known.
 */
#include "tools/elo_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velmora {
namespace {

constexpr double kScoreEpsilon = 0.0001;
constexpr int kGrowthSteps = 5;
constexpr double kEnoughGrowth = 0.05;
constexpr std::size_t kMaxTimePoints = 10;
constexpr double kMinimumGain = 0.01;

// A time of exactly 0 counts as solved; only negative times mark failures.
bool is_solved(double time) { return time >= 0; }

// The set as a slower engine would have done it: every time multiplied, and
// what then exceeds the limit unsolved. A factor of 1 or less changes nothing.
TestSet slower(const TestSet& set, double factor) {
  TestSet copy = set;
  // Example with factor 2 and max_time 10: a time of 3 becomes 6, while 7 becomes 14 and is marked
  // unsolved.
  if (factor <= 1) return copy;
  for (double& time : copy.times) {
    if (!is_solved(time)) continue;
    time *= factor;
    if (time > copy.max_time) time = -1;
  }
  return copy;
}

TestSet repeated_twice(const TestSet& set) {
  TestSet copy = set;
  copy.times.insert(copy.times.end(), set.times.begin(), set.times.end());
  return copy;
}

// Times above the new, halved limit become -1, and times already negative stay unsolved.
TestSet with_half_time(const TestSet& set) {
  TestSet copy = set;
  copy.max_time = set.max_time / 2;
  for (double& time : copy.times) {
    if (time > copy.max_time) time = -1;
  }
  return copy;
}

// sameSize: the comparison of two runs of one test needs the same positions;
// the model's own check compares a set with itself repeated, and may not.
int elo_over(const TestSet& a, const TestSet& b, bool sameSize) {
  if (sameSize && a.times.size() != b.times.size()) return kNoElo;
  if (solved_within(a, a.max_time) == 0 || solved_within(b, b.max_time) == 0) return kNoElo;
  const double scoreA = score_within(a, a.max_time);
  if (scoreA < score_within(b, b.max_time)) {
    // With the roles swapped, b scores at least as much as a, so the recursion goes only one level
    // deeper.
    const int reverse = elo_over(b, a, sameSize);
    return reverse == kNoElo ? kNoElo : -reverse;
  }
  const std::optional<double> needed = time_to_reach(b, scoreA);
  if (!needed) return kNoElo;
  // mean_within has a value here because the earlier check found at least one solve in a. Example:
  // a's mean is 2 s and b needs 4 s for a's score, so elo60(4, 2) gives 60.
  return elo60(*needed, *mean_within(a, a.max_time));
}

}  // namespace

int solved_within(const TestSet& set, double x) {
  int solved = 0;
  // The bool adds as 0 or 1.
  for (double time : set.times) solved += is_solved(time) && time <= x;
  return solved;
}

double score_within(const TestSet& set, double x) {
  if (set.times.empty()) return 0;
  return static_cast<double>(solved_within(set, x)) / static_cast<double>(set.times.size());
}

std::optional<double> mean_within(const TestSet& set, double x) {
  double sum = 0;
  int solved = 0;
  for (double time : set.times) {
    if (!is_solved(time) || time > x) continue;
    sum += time;
    ++solved;
  }
  if (solved == 0) return std::nullopt;
  return sum / solved;
}

int elo60(double t1, double t2) {
  if (!(t1 > 0) || !(t2 > 0)) return kNoElo;
  // Example: (4, 2) gives 60 and (1, 4) gives -120. trunc rounds toward zero, so 60*log2(0.99),
  // about -0.87, becomes 0.
  return static_cast<int>(std::trunc(60 * std::log2(t1 / t2)));
}

std::optional<double> growth(const TestSet& set, double s) {
  if (!(s > 0)) return std::nullopt;
  double sum = 0;
  int kept = 0;
  double h = set.max_time;
  // Each step compares the failure rate at h with the rate at h/2, starting at max_time. Example
  // with max_time 8, scores 0.6 at 8 and 0.5 at 4, and s 0.7: g = (0.5-0.4)/0.5/0.7 ≈ 0.286. That
  // is above 0.05, so the loop stops after one step and returns 0.286.
  for (int step = 0; step < kGrowthSteps; ++step, h /= 2) {
    const double failHigh = 1 - score_within(set, h);
    const double failLow = 1 - score_within(set, h / 2);
    // Stops when almost everything is solved at h/2, which also keeps the division away from zero.
    if (failLow < kScoreEpsilon) break;
    const double g = (failLow - failHigh) / failLow / s;
    sum += g;
    ++kept;
    if (g > kEnoughGrowth) break;
  }
  if (kept == 0 || sum == 0) return std::nullopt;
  return sum / kept;
}

std::optional<double> time_to_reach(const TestSet& set, double s) {
  const double T = set.max_time;
  // Gives nothing when the set already scores above s, when s is above 1, or when the set solved
  // nothing.
  if (score_within(set, T) > s || s > 1 || solved_within(set, T) == 0) return std::nullopt;
  const std::optional<double> rate = growth(set, s);
  if (!rate) return std::nullopt;
  std::vector<double> points = {*mean_within(set, T)};
  std::vector<double> gains = {score_within(set, T)};
  double gained = gains.front();
  const double k = 1.5 * *rate;
  double e = 1.5 * T;
  // The first point is the mean solve time, weighted by the score reached within T. Each later
  // point, at 1.5T, 3T, 6T and so on, adds a gain of the remaining failures times 1.5*rate, at
  // least 0.01. The last gain is clipped to reach just past s, and there are at most 10 points.
  // Example: T 10, score 0.5, mean 4, rate 0.2 and s 0.6 give points 4 and 15 with gains 0.5 and
  // 0.1001, so the result is about 5.835.
  while (gains.size() < kMaxTimePoints && gained < s - kScoreEpsilon) {
    double gain = std::max((1 - gained) * k, kMinimumGain);
    if (gain > s - gained - kScoreEpsilon) gain = s - gained + kScoreEpsilon;
    points.push_back(e);
    gains.push_back(gain);
    gained += gain;
    e *= 2;
  }
  if (!(gained > 0)) return std::nullopt;
  double weighted = 0;
  for (std::size_t i = 0; i < points.size(); ++i) weighted += points[i] * gains[i];
  return weighted / gained;
}

int elo_over(const TestSet& a, const TestSet& b) { return elo_over(a, b, true); }

std::string consistency_check(const TestSet& set) {
  const std::string rule(48, '=');
  struct Check {
    TestSet modified;
    const char* expectation;
  };
  const Check checks[] = {
      {slower(set, 2), " elo with a 2x slower engine (Expecting : -60 elo)\n"},
      {slower(set, 10), " elo with a 10x slower engine (Expecting : -200 elo)\n"},
      {repeated_twice(set), " elo with a 2x longer test (Expecting : 0 elo)\n"},
      {with_half_time(set), " elo with half time limit (Expecting : 0 elo)\n"},
  };
  std::string text = "Running Consistency Check\n" + rule + "\n";
  for (const Check& check : checks) {
    // sameSize is false because the repeated set has twice the entries. Each modified set is a,
    // measured against the original as b.
    text += std::to_string(elo_over(check.modified, set, false)) + check.expectation;
  }
  return text + rule + "\n";
}

}  // namespace velmora
