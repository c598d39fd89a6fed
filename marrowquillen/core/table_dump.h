#pragma once
// Dump files: the hash tables and the first search thread's killers and key
// line, written at the start of a search so that the search can be replayed
// after "loaddump". Layout (little-endian): transposition buckets (64 bytes
// each), pawn entries (24), evaluation entries (16), the second then the
// first killer of every ply (96 × 4 bytes each), the key line (600 × 8), the
// index of the last irreversible move (4) and both sides' last scores (2 × 4).
#include <cstdint>
#include <string>
#include <vector>

#include "core/move_picker.h"

namespace mq {

constexpr int kDumpKeyLine = 600;

struct DumpState {
  BitMove killers[96][2] = {};
  std::vector<std::uint64_t> key_line;  // written padded or cut to 600 keys
  std::int32_t last_irreversible = 0;
  std::int32_t last_scores[2] = {0, 0};
};

// The file size that the tables as they are allocated now give.
std::uint64_t dump_size();

// Writes NAME.tmp and renames it to `path`; false with `error` set when the
// file cannot be written.
bool write_dump(const std::string& path, const DumpState& state, std::string& error);

// Reads a dump into the tables as they are allocated now. A file of another
// size is refused (nothing is read) with `error` set. Every lock word read
// from the file is cleared: a lock held while the dump was made must not stay
// held.
bool read_dump(const std::string& path, DumpState& state, std::string& error);

}  // namespace mq
