/*
 * Fills the global key tables during static initialisation from a generator restarted from the
 * fixed seed words, so every run gets the same keys. The draws come in a fixed order, discarded
 * words included; moving, adding or removing any draw changes every key after it.
 */
#include "core/key_tables.h"

namespace mq {

KeyTables g_keys;

namespace {
constexpr std::uint32_t kSeedWords[55] = {
    0x5414D5F4, 0xB3935330, 0xD0773E27, 0xAC62A182, 0x5DB20C92, 0xC1E618AC, 0xD003926A, 0x171FA3B3,
    0x9AD12101, 0x762172C1, 0xBC5D9DC3, 0x07B72A70, 0x6E5AC890, 0xF7BE54D1, 0x0D6332FA, 0x56BA8FBE,
    0xEBA585EC, 0x571421C5, 0x96B3C079, 0x12EB9B92, 0xC07C0978, 0x0700C5BD, 0x31A43513, 0x74EBA4AA,
    0x4EC55DB5, 0x2C91C2E9, 0x208771F6, 0x304EE204, 0x1E004673, 0xF3AC22F9, 0xA8561FEB, 0xDED13435,
    0xD03E7513, 0xDAE66BC2, 0x01C20BE1, 0x46638997, 0xFB26CE62, 0x01F87FC3, 0xC0016099, 0x44429270,
    0xB04F4481, 0xF31B8AD7, 0x86DD7A46, 0x03E72091, 0x96A22589, 0x74DCB7D4, 0x12D0FC03, 0x474A16E8,
    0x2FF5717C, 0x54BDED92, 0x783A9487, 0xE767978C, 0x3052D5CD, 0x16ECA191, 0x8EAF6D15};

struct StaticBuild {
  StaticBuild() { build_key_tables(); }
} g_static_build;
}  // namespace

void LaggedFibonacci::restart() {
  for (int i = 0; i < 55; ++i) words_[i] = kSeedWords[i];
  // j starts 31 below k; both count down and wrap from 0 to 54, keeping that gap modulo 55.
  j_ = 23;
  k_ = 54;
}

std::uint32_t LaggedFibonacci::next32() {
  words_[k_] += words_[j_];
  const std::uint32_t result = words_[k_];
  if (--j_ < 0) j_ = 54;
  if (--k_ < 0) k_ = 54;
  return result;
}

std::uint64_t LaggedFibonacci::next64() {
  const std::uint64_t low = next32();
  return low | std::uint64_t{next32()} << 32;
}

void build_key_tables() {
  LaggedFibonacci gen;
  KeyTables& k = g_keys;
  for (int sq = 0; sq < 64; ++sq) {
    // Eight draws per square are discarded before White's keys and two between the colours.
    for (int i = 0; i < 8; ++i) gen.next64();
    // Slots 0 and 7 stay zero, so XORing an empty slot leaves a key unchanged.
    k.piece[sq][0] = 0;
    for (int type = kPawn; type <= kKing; ++type) k.piece[sq][type] = gen.next64();
    for (int i = 0; i < 2; ++i) gen.next64();
    k.piece[sq][7] = 0;
    for (int type = kPawn; type <= kKing; ++type) k.piece[sq][7 + type] = gen.next64();
  }
  for (Key& c : k.castling) c = gen.next64();
  k.side = gen.next64();
  for (Key& e : k.en_passant) e = gen.next64();
  // A zero clock adds nothing to a key.
  k.clock[0] = 0;
  for (int c = 1; c < kClockKeys; ++c) k.clock[c] = gen.next64();
}

}  // namespace mq
