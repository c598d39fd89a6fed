/*
 * Reads the two little-endian key tables into a scratch KeyTables. It copies them to the caller
 * only after both reads succeed and the tables give kStartKeys for the initial board. A failed
 * load therefore never overwrites tables already loaded.
 */
#include "key_files.h"

#include "lookup_board.h"
#include "platform/binary_file.h"

namespace quendrel {

namespace {

constexpr std::size_t kKeyFileBytes = kKeyTableSize * 4;

bool read_key_file(const char* path, std::array<std::uint32_t, kKeyTableSize>& table) {
    BinaryFile file;
    if (!file.open(path)) return false;
    std::array<std::uint8_t, kKeyFileBytes> bytes{};
    // A short file fails here; bytes past the first 4480 are never read.
    if (file.read(bytes.data(), bytes.size()) != bytes.size()) return false;
    for (int i = 0; i < kKeyTableSize; ++i) {
        const std::uint8_t* value = &bytes[static_cast<std::size_t>(i) * 4];
        // The top byte is widened to 32 bits before the shift, so a byte of 0x80 or more does not
        // shift into an int's sign bit. Example: bytes 01 02 03 04 give 0x04030201.
        table[i] = value[0] | value[1] << 8 | value[2] << 16 | static_cast<std::uint32_t>(value[3]) << 24;
    }
    return true;
}

bool gives_start_keys(const KeyTables& tables) {
    LookupBoard board(tables);
    board.set_initial();
    return board.keys_from_scratch() == kStartKeys;
}

}  // namespace

bool load_key_tables(const char* first_path, const char* second_path, KeyTables& tables) {
    KeyTables loaded;
    if (!read_key_file(first_path, loaded.first) || !read_key_file(second_path, loaded.second) ||
        !gives_start_keys(loaded))
        return false;
    tables = loaded;
    return true;
}

}  // namespace quendrel
