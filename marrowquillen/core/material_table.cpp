/*
 * Turns a board's piece counts into a MaterialEntry and caches it. compute_material derives the
 * game phase and a material balance with bonuses for the bishop pair and for knights and rooks by
 * own pawn count. It also sets each side's scale factor: taken from an exact signature in kNamed,
 * left at 16 for pairs in kUnscaled, or given by general_scale. MaterialTable::probe finds the
 * entry by the board's material key and stores it as one packed word plus a check word, so threads
 * share slots without locks. recogniser_value scores the endings an entry names.
 */
#include "core/material_table.h"

#include <string>

#include "core/search_stats.h"

namespace mq {

MaterialTable g_material_table;

namespace {

// Indexed by the total number of pawns on the board, capped at 16.
constexpr int kBishopPair[17] = {60, 60, 58, 56, 54, 52, 50, 50, 50, 48, 46, 44, 42, 40, 36, 33, 30};
// Both tables are indexed by the side's own pawn count, capped at 8, and added once per knight or
// rook: with three own pawns a knight adds -13 and a rook 25.
constexpr int kKnightByPawns[9] = {-31, -25, -19, -13, -6, 0, 6, 13, 19};
constexpr int kRookByPawns[9] = {63, 50, 38, 25, 13, 0, -13, -25, -38};

// Edge and corner tables by square (h1 first).
constexpr int kEdge[64] = {90, 80, 70, 60, 60, 70, 80, 90, 80, 60, 50, 40, 40, 50, 60, 80, 70, 50, 30, 20, 20, 30,
                           50, 70, 60, 40, 20, 10, 10, 20, 40, 60, 60, 40, 20, 10, 10, 20, 40, 60, 70, 50, 30, 20,
                           20, 30, 50, 70, 80, 60, 50, 40, 40, 50, 60, 80, 90, 80, 70, 60, 60, 70, 80, 90};
constexpr int kCorner[64] = {60,  50,  30,  5,  -5, -30, -50, -60, 50,  40,  30,  5,  -5, -30, -40, -50,
                             30,  30,  10,  5,  -5, -10, -30, -30, 5,   5,   5,   0,  0,  -5,  -5,  -5,
                             -5,  -5,  -5,  0,  0,  5,   5,   5,   -30, -30, -10, -5, 5,  10,  30,  30,
                             -50, -40, -30, -5, 5,  30,  40,  50,  -60, -50, -30, -5, 5,  30,  50,  60};

struct Counts {
  int n[7];  // by type
  int minors() const { return n[kKnight] + n[kBishop]; }
  // A queen counts as two majors and a rook as one.
  int majors() const { return n[kRook] + 2 * n[kQueen]; }
  bool has_pieces() const { return minors() + majors() > 0; }
};

Counts counts_of(const Board& b, int colour) {
  Counts c{};
  for (int t = kPawn; t <= kQueen; ++t) c.n[t] = count_bits(b.pieces[colour][t]);
  return c;
}

// "K" then the men of the side, queens first: "KBN", "KRP".
std::string describe(const Counts& c) {
  // Men come out in the order Q, R, B, N, P, so one rook and two pawns give "KRPP"; the kNamed and
  // kUnscaled strings are spelled in this order.
  std::string s = "K";
  s.append(c.n[kQueen], 'Q').append(c.n[kRook], 'R').append(c.n[kBishop], 'B').append(c.n[kKnight], 'N');
  return s.append(c.n[kPawn], 'P');
}

// Scale factor of side s against side o by the general rule.
int general_scale(const Counts& s, const Counts& o) {
  const bool one_minor_only = s.minors() == 1 && s.majors() == 0;
  const bool two_knights_only = s.n[kKnight] == 2 && s.n[kBishop] == 0 && s.majors() == 0;
  // A side without pawns: a lone minor gets 0; two knights get 0 if the other side has any piece
  // and 1 otherwise; two bishops against a lone knight get 8; a side at most one minor up with
  // equal majors gets 2, as KRB against KR does.
  if (s.n[kPawn] == 0) {
    if (one_minor_only) return 0;
    if (two_knights_only) return o.has_pieces() ? 0 : 1;
    if (s.n[kBishop] == 2 && s.n[kKnight] == 0 && s.majors() == 0 && o.n[kKnight] == 1 && o.n[kBishop] == 0 &&
        o.majors() == 0)
      return 8;
    if (s.minors() - o.minors() <= 1 && s.majors() == o.majors()) return 2;
    return 16;
  }
  // With a single pawn against a minor or rook, a lone minor gets 4, and two knights get 8 only
  // against at most one piece plus pawns; otherwise near-equal pieces give 8 and the rest 16.
  if (s.n[kPawn] == 1 && (o.minors() > 0 || o.n[kRook] > 0)) {
    if (one_minor_only) return 4;
    if (two_knights_only) return (o.minors() + o.n[kRook] + o.n[kQueen] <= 1 && o.n[kPawn] > 0) ? 8 : 4;
    if (o.minors() > 0) return (s.minors() <= o.minors() && s.majors() == o.majors()) ? 8 : 16;
    return (s.minors() <= 1 && o.majors() == s.majors() + 1) ? 8 : 16;
  }
  return 16;
}

struct Named {
  const char* white;
  const char* black;
  int white_scale, black_scale;
  Recogniser recogniser;
};

// Exact white and black signatures with their scales and recogniser; the first matching pair wins.
constexpr Named kNamed[] = {
    {"K", "K", 0, 0, kNoRecogniser},       {"KN", "K", 0, 0, kNoRecogniser},     {"K", "KN", 0, 0, kNoRecogniser},
    {"KB", "K", 0, 0, kNoRecogniser},      {"K", "KB", 0, 0, kNoRecogniser},     {"KNN", "K", 0, 0, kNoRecogniser},
    {"K", "KNN", 0, 0, kNoRecogniser},     {"KR", "KR", 0, 0, kNoRecogniser},    {"KQ", "KQ", 0, 0, kNoRecogniser},
    {"KR", "K", 16, 16, kLoneKing},        {"K", "KR", 16, 16, kLoneKing},       {"KQ", "K", 16, 16, kLoneKing},
    {"K", "KQ", 16, 16, kLoneKing},        {"KQ", "KR", 16, 16, kQueenAgainstRook},
    {"KR", "KQ", 16, 16, kQueenAgainstRook}, {"KBN", "K", 16, 16, kBishopKnight},
    {"K", "KBN", 16, 16, kBishopKnight},   {"KBN", "KB", 2, 1, kNoRecogniser},  {"KBN", "KN", 2, 1, kNoRecogniser},
    {"KB", "KBN", 1, 2, kNoRecogniser},    {"KN", "KBN", 1, 2, kNoRecogniser},
};

constexpr const char* kUnscaled[][2] = {
    {"KP", "K"},  {"K", "KP"},   {"KB", "KB"},  {"KN", "KN"},  {"KR", "KP"},  {"KP", "KR"},  {"KB", "KP"},
    {"KP", "KB"}, {"KN", "KP"},  {"KP", "KN"},  {"KQ", "KP"},  {"KP", "KQ"},  {"KBP", "K"},  {"KNP", "K"},
    {"K", "KBP"}, {"K", "KNP"},  {"KRP", "KR"}, {"KBP", "KB"}, {"KR", "KRP"}, {"KB", "KBP"},
};

}  // namespace

MaterialEntry compute_material(const Board& b) {
  MaterialEntry e;
  const Counts w = counts_of(b, kWhite), k = counts_of(b, kBlack);
  // Minors weigh 1, rooks 2 and queens 4, capped at 24 and scaled to 0..256: the full set of 32
  // men gives 24 and so 256, and one rook each gives 4 * 256 / 24 = 42.
  int weight = w.minors() + k.minors() + 2 * (w.n[kRook] + k.n[kRook]) + 4 * (w.n[kQueen] + k.n[kQueen]);
  e.phase = (weight < 24 ? weight : 24) * 256 / 24;
  const int white = b.material[kWhite], black = b.material[kBlack];
  int balance = white - black;
  const int pawns = w.n[kPawn] + k.n[kPawn];
  const Counts* side[2] = {&w, &k};
  for (int c = 0; c < 2; ++c) {
    const Counts& s = *side[c];
    const Counts& o = *side[c ^ 1];
    // Bonuses are added for White and subtracted for Black.
    const int sign = c == kWhite ? 1 : -1;
    int bonus = 0;
    if (s.n[kBishop] >= 2) bonus += kBishopPair[pawns < 16 ? pawns : 16] + (o.minors() == 0 ? 25 : 0);
    const int own = s.n[kPawn] < 8 ? s.n[kPawn] : 8;
    bonus += s.n[kKnight] * kKnightByPawns[own] + s.n[kRook] * kRookByPawns[own];
    balance += sign * bonus;
  }
  // With both sides above 325, the balance gains a share of the difference scaled by the total:
  // 4000 against 3000 adds 1000 * 50 / 7000 = 7.
  if (white > 325 && black > 325) balance += (white - black) * 50 / (white + black);
  e.balance = balance;

  const std::string wd = describe(w), bd = describe(k);
  // Exact signatures are tried first. The unscaled pairs then return the entry with both scales at
  // 16 and no recogniser, and every other pair is scaled from each side's view.
  for (const Named& n : kNamed)
    if (wd == n.white && bd == n.black) {
      e.scale[kWhite] = static_cast<std::uint8_t>(n.white_scale);
      e.scale[kBlack] = static_cast<std::uint8_t>(n.black_scale);
      e.recogniser = n.recogniser;
      return e;
    }
  for (const auto& u : kUnscaled)
    if (wd == u[0] && bd == u[1]) return e;
  e.scale[kWhite] = static_cast<std::uint8_t>(general_scale(w, k));
  e.scale[kBlack] = static_cast<std::uint8_t>(general_scale(k, w));
  return e;
}

namespace {
// The strong side's value against the lone king, from the strong side's view.
int lone_king_value(const Board& b, int strong, int ply) {
  const int weak_king = b.king_square(strong ^ 1);
  // At king distance 2 the distance term adds 16 * 5 = 80, and each further ply lowers the result
  // by one.
  return kEdge[weak_king] + 16 * (7 - distance(b.king_square(strong), weak_king)) - ply;
}
}  // namespace

int recogniser_value(const Board& b, int recogniser, int ply) {
  // The strong side owns the queen or rook (the queen against the rook), or
  // the bishop and knight.
  int strong;
  // The strong side is White when White owns the piece that marks the ending, and Black otherwise.
  if (recogniser == kQueenAgainstRook)
    strong = b.pieces[kWhite][kQueen] ? kWhite : kBlack;
  else if (recogniser == kBishopKnight)
    strong = b.pieces[kWhite][kBishop] ? kWhite : kBlack;
  else
    strong = (b.pieces[kWhite][kRook] | b.pieces[kWhite][kQueen]) ? kWhite : kBlack;
  const int weak = strong ^ 1;
  int value = 0;
  switch (recogniser) {
    case kLoneKing: value = lone_king_value(b, strong, ply); break;
    case kQueenAgainstRook:
      // Queen against rook adds 4 for each step between the weak side's rook and king.
      value = lone_king_value(b, strong, ply) +
              4 * distance(lowest_square(b.pieces[weak][kRook]), b.king_square(weak));
      break;
    case kBishopKnight: {
      const Bitboard bishops = b.pieces[strong][kBishop];
      // The two 32-bit halves of the bishop bitboard are ORed and tested against a fixed mask; the
      // result picks the sign of the weak king's kCorner entry, which is then halved with the ply
      // subtracted.
      const bool light = ((bishops & 0xFFFFFFFFu) | (bishops >> 32)) & 0xAA55AA55u;
      const int corner = kCorner[b.king_square(weak)];
      value = light ? (corner - ply) / 2 : (-corner - ply) / 2;
      break;
    }
    default: return 0;
  }
  return strong == kWhite ? value : -value;
}

namespace {

// Balance in bits 0-31, the scales in 32-39 and 40-47, the recogniser in
// 48-51, the phase (0..256) in 52-60.
std::uint64_t pack(const MaterialEntry& e) {
  // The check is not packed, because probe keeps it in the slot's other word. The balance passes
  // through uint32 so that a negative value's sign bits do not spill into the scale fields.
  return std::uint64_t(static_cast<std::uint32_t>(e.balance)) | std::uint64_t(e.scale[kWhite]) << 32 |
         std::uint64_t(e.scale[kBlack]) << 40 | std::uint64_t(e.recogniser & 15) << 48 |
         std::uint64_t(e.phase & 511) << 52;
}

MaterialEntry unpack(std::uint64_t word, std::uint32_t check) {
  MaterialEntry e;
  e.check = check;
  // Casting back through int32 restores a negative balance, so -5 stored as 0xFFFFFFFB reads as -5
  // again.
  e.balance = static_cast<std::int32_t>(static_cast<std::uint32_t>(word));
  e.scale[kWhite] = static_cast<std::uint8_t>(word >> 32);
  e.scale[kBlack] = static_cast<std::uint8_t>(word >> 40);
  e.recogniser = static_cast<std::uint8_t>(word >> 48 & 15);
  e.phase = static_cast<std::int32_t>(word >> 52 & 511);
  e.filled = true;
  return e;
}

// The low bit keeps an empty slot (both words 0) from matching any key.
std::uint64_t tag(std::uint32_t check) { return std::uint64_t(check) << 1 | 1; }

}  // namespace

MaterialEntry MaterialTable::probe(const Board& b) {
  // Keys with the same low ten bits share a slot, and each miss overwrites the slot with the newly
  // computed entry.
  Slot& slot = slots_[b.material_key & 1023];
  const std::uint32_t check = static_cast<std::uint32_t>(b.material_key >> 32);
  const std::uint64_t packed = slot.packed.load(std::memory_order_relaxed);
  // The check word was stored as tag ^ word, so XOR with the word read gives the tag back only
  // when both words come from one store. A torn pair, another key or an empty slot fails and the
  // entry is computed again.
  if ((slot.check.load(std::memory_order_relaxed) ^ packed) == tag(check)) {
    if (SearchStats* const stats = t_search_stats) ++stats->material_hits;
    return unpack(packed, check);
  }
  if (SearchStats* const stats = t_search_stats) ++stats->material_misses;
  MaterialEntry e = compute_material(b);
  e.check = check;
  e.filled = true;
  const std::uint64_t word = pack(e);
  // The word is stored before the check, so a reader between the two stores sees a mismatch and
  // recomputes.
  slot.packed.store(word, std::memory_order_relaxed);
  slot.check.store(tag(check) ^ word, std::memory_order_relaxed);
  return e;
}

// After clearing, every probe misses, since a zeroed slot XORs to 0 and the tag's low bit is 1.
void MaterialTable::clear() {
  for (Slot& s : slots_) {
    s.check.store(0, std::memory_order_relaxed);
    s.packed.store(0, std::memory_order_relaxed);
  }
}

}  // namespace mq
