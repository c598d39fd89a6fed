/*
 * Tests load_key_tables on two key files written from made-up tables. A load succeeds only when
 * the first file has at least its full size, with extra bytes ignored, and when the tables give
 * the expected start-position keys. After a failed load the caller's tables must be unchanged, and
 * a missing file fails whichever argument it is.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "key_files.h"
#include "lookup_board.h"
#include "test_books.h"

namespace quendrel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Index of a white pawn on cell 2 in the second table. Cell 2 is a2, a square occupied in the
// start position, so changing this key changes the start keys.
constexpr int kWhitePawnOnA2 = kWhitePawn * kCellCount + 2;

struct KeyFileCase {
    const char* name;
    int first_size_change;  // bytes added to (or removed from) the first file
    bool break_start_keys;
    bool loads;
};

std::ostream& operator<<(std::ostream& out, const KeyFileCase& c) { return out << c.name; }

class KeyFiles : public ::testing::TestWithParam<KeyFileCase> {};

TEST_P(KeyFiles, LoadOnlyWhenWholeAndGivingTheStartKeys) {
    testing::ScratchFolder folder;
    KeyTables made = testing::make_key_tables();
    // Flipping one bit keeps the file whole but makes the start keys differ from the expected
    // ones.
    if (GetParam().break_start_keys) made.second[kWhitePawnOnA2] ^= 1;
    Bytes first = testing::key_file_bytes(made.first);
    // A positive change pads the first file with 0xAB bytes; a negative one cuts bytes from its
    // end.
    first.resize(first.size() + GetParam().first_size_change, 0xAB);
    testing::write_file(folder.path() / "k1", first);
    testing::write_file(folder.path() / "k2", testing::key_file_bytes(made.second));

    KeyTables loaded;
    // A sentinel: if a failed load wrote into the tables, first[0] would no longer be 99.
    loaded.first[0] = 99;
    const bool result = load_key_tables((folder.path() / "k1").string().c_str(), (folder.path() / "k2").string().c_str(), loaded);
    EXPECT_EQ(result, GetParam().loads);
    if (GetParam().loads) {
        EXPECT_EQ(loaded.first, made.first);
        EXPECT_EQ(loaded.second, made.second);
    } else {
        EXPECT_EQ(loaded.first[0], 99u) << "tables changed by a failed load";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, KeyFiles,
                         ::testing::Values(KeyFileCase{"exact", 0, false, true},
                                           KeyFileCase{"trailing_bytes_ignored", 5, false, true},
                                           KeyFileCase{"one_byte_short", -1, false, false},
                                           KeyFileCase{"other_start_keys", 0, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyFilesMissing, EitherMissingFileFails) {
    testing::ScratchFolder folder;
    const KeyTables made = testing::make_key_tables();
    testing::write_file(folder.path() / "k1", testing::key_file_bytes(made.first));
    const std::string present = (folder.path() / "k1").string();
    const std::string missing = (folder.path() / "k2").string();
    KeyTables loaded;
    EXPECT_FALSE(load_key_tables(present.c_str(), missing.c_str(), loaded));
    // Both argument orders are tried, so a missing file is caught whichever argument names it.
    EXPECT_FALSE(load_key_tables(missing.c_str(), present.c_str(), loaded));
}

}  // namespace
}  // namespace quendrel
