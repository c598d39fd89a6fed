#pragma once
// Key tables and books made up for the tests.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "key_tables.h"

namespace quendrel::testing {

// Pseudo-random tables, adjusted so that the initial position has kStartKeys.
KeyTables make_key_tables(std::uint32_t seed = 7);

// Little-endian bytes of one table, as a key file holds them.
std::vector<std::uint8_t> key_file_bytes(const std::array<std::uint32_t, kKeyTableSize>& table);

// A book made of lines of moves such as "e2e4"; a move ending in "?" is in the
// tree but never offered. Lines sharing a prefix share the tree's nodes. The
// end record 0xFF 0xFF follows the lines.
std::vector<std::uint8_t> encode_book(const std::vector<std::vector<std::string>>& lines);

// The lookup-board cell of a square name such as "e2".
int cell_of(const std::string& square);

void write_file(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// A fresh folder that is removed with the object.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace quendrel::testing
