#pragma once
// A term kept apart for the opening and the endgame, and its blend by phase.
namespace velmora {

// opening + (endgame - opening) x (100 - phase) / 100, written so that the
// division truncates the same way for every sign.
constexpr int taper(int opening, int endgame, int phase) {
  return opening - ((endgame - opening) * (phase - 100)) / 100;
}

struct PhaseScore {
  int opening = 0;
  int endgame = 0;

  void add(int both) {
    opening += both;
    endgame += both;
  }
  // Both halves times numerator / denominator, each truncated.
  void scale(int numerator, int denominator) {
    opening = opening * numerator / denominator;
    endgame = endgame * numerator / denominator;
  }
  int blended(int phase) const { return taper(opening, endgame, phase); }
};

}  // namespace velmora
