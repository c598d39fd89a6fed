/*
 * Writes and reads dump files holding the transposition, pawn and evaluation tables plus a tail of
 * search state, in the order that dump_size counts them. write_dump writes a temporary file and
 * renames it only after every write succeeded. read_dump compares the file size with the current
 * tables before touching any of them, then reads back in the same order. The layout carries no
 * table sizes of its own, so a dump only loads into tables allocated at the sizes it was made
 * with.
 */
#include "core/table_dump.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/eval_hash.h"
#include "core/pawn_eval.h"
#include "core/trans_table.h"

namespace mq {

namespace {

// The tail after the tables: 96 plies × 4 bytes × 2 killers = 768, 600 keys × 8 = 4800, the
// irreversible index 4 and two scores 8, so 5580 bytes.
constexpr std::uint64_t kTailSize = 96 * 4 * 2 + kDumpKeyLine * 8 + 4 + 2 * 4;

template <typename T>
void put(std::ostream& out, const T& value) {
  // Copies the value's bytes exactly as they lie in memory.
  out.write(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T>
void get(std::istream& in, T& value) {
  in.read(reinterpret_cast<char*>(&value), sizeof value);
}

// Tables go through a buffer of whole buckets so that large tables do not
// cost one call per word.
constexpr std::uint64_t kChunk = 4096;

void write_trans_table(std::ostream& out) {
  TtBucket* table = g_trans_table.data();
  // Eight words per bucket, the four keys then the four data words, 64 bytes in the same order as
  // TtBucket.
  std::vector<std::uint64_t> words(kChunk * 8);
  for (std::uint64_t first = 0; first < g_trans_table.buckets(); first += kChunk) {
    const std::uint64_t n = std::min(kChunk, g_trans_table.buckets() - first);
    for (std::uint64_t i = 0; i < n; ++i)
      for (int s = 0; s < 4; ++s) {
        words[i * 8 + s] = table[first + i].key[s].load(std::memory_order_relaxed);
        words[i * 8 + 4 + s] = table[first + i].data[s].load(std::memory_order_relaxed);
      }
    out.write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(n * 64));
  }
}

void read_trans_table(std::istream& in) {
  TtBucket* table = g_trans_table.data();
  std::vector<std::uint64_t> words(kChunk * 8);
  // Stops once the stream has failed; read_dump reports that failure at its end.
  for (std::uint64_t first = 0; first < g_trans_table.buckets() && in; first += kChunk) {
    const std::uint64_t n = std::min(kChunk, g_trans_table.buckets() - first);
    in.read(reinterpret_cast<char*>(words.data()), static_cast<std::streamsize>(n * 64));
    for (std::uint64_t i = 0; i < n; ++i)
      for (int s = 0; s < 4; ++s) {
        table[first + i].key[s].store(words[i * 8 + s], std::memory_order_relaxed);
        table[first + i].data[s].store(words[i * 8 + 4 + s], std::memory_order_relaxed);
      }
  }
}

// A pawn entry as its 24 bytes (the lock word is an atomic, so the entry is
// copied field by field).
struct RawPawnEntry {
  std::uint64_t key;
  std::int16_t score;
  std::uint8_t count[2], passed[2], isolated[2], doubled[2], files[2];
  std::uint32_t lock;
};
static_assert(sizeof(RawPawnEntry) == 24, "pawn entries are dumped as 24 bytes");

}  // namespace

std::uint64_t dump_size() {
  return g_trans_table.buckets() * 64 + g_pawn_hash.entries() * 24 + g_eval_hash.entries() * 16 + kTailSize;
}

bool write_dump(const std::string& path, const DumpState& state, std::string& error) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "Cannot write " + temporary;
      return false;
    }
    write_trans_table(out);
    PawnEntry* pawns = g_pawn_hash.data();
    for (std::uint64_t i = 0; i < g_pawn_hash.entries(); ++i) {
      const PawnEntry& e = pawns[i];
      // Fields are copied one by one because PawnEntry holds an atomic lock; the static_assert
      // pins the raw form at 24 bytes.
      RawPawnEntry raw{e.key, e.score, {e.count[0], e.count[1]}, {e.passed[0], e.passed[1]},
                       {e.isolated[0], e.isolated[1]}, {e.doubled[0], e.doubled[1]}, {e.files[0], e.files[1]},
                       e.lock.load(std::memory_order_relaxed)};
      put(out, raw);
    }
    g_eval_hash.write_entries(out);
    // The second killer of every ply comes first, then the first; read_dump reads them in the same
    // order.
    for (int k : {1, 0})
      for (int ply = 0; ply < 96; ++ply) put(out, static_cast<std::uint32_t>(state.killers[ply][k]));
    for (int i = 0; i < kDumpKeyLine; ++i)
      put(out, i < static_cast<int>(state.key_line.size()) ? state.key_line[static_cast<std::size_t>(i)] : 0);
    put(out, state.last_irreversible);
    put(out, state.last_scores[0]);
    put(out, state.last_scores[1]);
    out.flush();
    if (!out) {
      error = "Cannot write " + temporary;
      return false;
    }
  }
  std::error_code code;
  // Renaming only after a successful flush means a failed write never replaces an existing file at
  // path; on a failed rename the temporary file is removed.
  std::filesystem::rename(temporary, path, code);
  if (code) {
    error = "Cannot rename " + temporary + " to " + path;
    std::filesystem::remove(temporary, code);
    return false;
  }
  return true;
}

bool read_dump(const std::string& path, DumpState& state, std::string& error) {
  std::error_code code;
  const std::uint64_t size = std::filesystem::file_size(path, code);
  std::ifstream in(path, std::ios::binary);
  if (code || !in) {
    error = "Cannot open dump file " + path;
    return false;
  }
  // Comparing with dump_size refuses a dump made with other table sizes before any table is
  // overwritten.
  if (size != dump_size()) {
    char text[256];
    std::snprintf(text, sizeof text, "Dump file %s does not fit the current tables (%llu bytes, %llu expected)",
                  path.c_str(), static_cast<unsigned long long>(size), static_cast<unsigned long long>(dump_size()));
    error = text;
    return false;
  }
  read_trans_table(in);
  PawnEntry* pawns = g_pawn_hash.data();
  for (std::uint64_t i = 0; i < g_pawn_hash.entries(); ++i) {
    RawPawnEntry raw;
    get(in, raw);
    PawnEntry& e = pawns[i];
    e.key = raw.key;
    e.score = raw.score;
    std::memcpy(e.count, raw.count, 2);
    std::memcpy(e.passed, raw.passed, 2);
    std::memcpy(e.isolated, raw.isolated, 2);
    std::memcpy(e.doubled, raw.doubled, 2);
    std::memcpy(e.files, raw.files, 2);
    e.lock.store(0, std::memory_order_relaxed);
  }
  g_eval_hash.read_entries(in);
  for (int k : {1, 0})
    for (int ply = 0; ply < 96; ++ply) {
      std::uint32_t m = 0;
      get(in, m);
      state.killers[ply][k] = static_cast<BitMove>(m);
    }
  // Sized to 600 first, so the loop reads exactly the keys that write_dump padded or cut.
  state.key_line.assign(kDumpKeyLine, 0);
  for (std::uint64_t& key : state.key_line) get(in, key);
  get(in, state.last_irreversible);
  get(in, state.last_scores[0]);
  get(in, state.last_scores[1]);
  // One check at the end covers every short read, since a failed stream stays failed; by then the
  // tables may hold part of the file.
  if (!in) {
    error = "Cannot read dump file " + path;
    return false;
  }
  return true;
}

}  // namespace mq
