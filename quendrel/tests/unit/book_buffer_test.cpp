/*
 * Checks the bytes a BookBuffer holds after loading a book file, and the outcome it reports. A
 * main load appends 0xFF 0xFF, after first overwriting an odd-length file's last byte with 0xFF. A
 * preferred load overwrites the file's last two bytes with 0xFF 0xFF and then appends two zero
 * bytes. Empty files, a one-byte preferred file, null paths, missing files and folders all leave
 * no book.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "book_buffer.h"
#include "test_books.h"

namespace quendrel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Selects which of the two BookBuffer loaders a case exercises.
enum class Loader { main, preferred };

LoadOutcome load(BookBuffer& buffer, Loader loader, const char* path) {
    return loader == Loader::main ? buffer.load_main(path) : buffer.load_preferred(path);
}

// One file to write, the loader to give it to, and the outcome and held bytes expected; `name`
// labels the generated test.
struct LoadCase {
    const char* name;
    Loader loader;
    Bytes file;
    LoadOutcome outcome;
    Bytes buffer;
};

// Prints a case by its name, so a failing parameter is identified in the output.
std::ostream& operator<<(std::ostream& out, const LoadCase& c) { return out << c.name; }

class BookFile : public ::testing::TestWithParam<LoadCase> {};

// Each case writes its file into a fresh scratch folder, so no file carries over between cases.
TEST_P(BookFile, IsHeldWithItsEndMarker) {
    testing::ScratchFolder folder;
    const auto path = folder.path() / "book.bin";
    testing::write_file(path, GetParam().file);
    BookBuffer buffer;
    EXPECT_EQ(load(buffer, GetParam().loader, path.string().c_str()), GetParam().outcome);
    // present() must agree with the outcome: true exactly when the load reports loaded.
    EXPECT_EQ(buffer.present(), GetParam().outcome == LoadOutcome::loaded);
    // Copies the held bytes into a vector so they compare with the expected list, which is empty
    // for every load that is not loaded.
    EXPECT_EQ(Bytes(buffer.bytes().begin(), buffer.bytes().end()), GetParam().buffer);
}

// Worked case: preferred {1, 2, 3} has its last two bytes, 2 and 3, overwritten by 0xFF 0xFF and
// then gets 0 0 appended, giving {1, 0xFF, 0xFF, 0, 0}.
INSTANTIATE_TEST_SUITE_P(
    Files, BookFile,
    ::testing::Values(
        LoadCase{"main_even", Loader::main, {1, 2, 3, 4}, LoadOutcome::loaded, {1, 2, 3, 4, 0xFF, 0xFF}},
        LoadCase{"main_odd_loses_its_last_byte", Loader::main, {1, 2, 3}, LoadOutcome::loaded,
                 {1, 2, 0xFF, 0xFF, 0xFF}},
        LoadCase{"main_empty", Loader::main, {}, LoadOutcome::empty, {}},
        LoadCase{"preferred_even_loses_its_last_two_bytes", Loader::preferred, {1, 2, 3, 4},
                 LoadOutcome::loaded, {1, 2, 0xFF, 0xFF, 0, 0}},
        LoadCase{"preferred_odd_loses_its_last_two_bytes", Loader::preferred, {1, 2, 3}, LoadOutcome::loaded,
                 {1, 0xFF, 0xFF, 0, 0}},
        LoadCase{"preferred_of_two_bytes_is_only_a_marker", Loader::preferred, {1, 2}, LoadOutcome::loaded,
                 {0xFF, 0xFF, 0, 0}},
        LoadCase{"preferred_of_one_byte_has_no_room_for_a_marker", Loader::preferred, {1},
                 LoadOutcome::empty, {}},
        LoadCase{"preferred_empty", Loader::preferred, {}, LoadOutcome::empty, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A null path, a file that does not exist and a path naming a folder must each report cannot_open
// from both loaders, with no book present afterwards.
TEST(BookFileMissing, NullPathsMissingFilesAndFoldersCannotBeOpened) {
    testing::ScratchFolder folder;
    const std::string missing = (folder.path() / "missing.bin").string();
    const std::string folder_path = folder.path().string();
    for (Loader loader : {Loader::main, Loader::preferred})
        for (const char* path : {static_cast<const char*>(nullptr), missing.c_str(), folder_path.c_str()}) {
            BookBuffer buffer;
            EXPECT_EQ(load(buffer, loader, path), LoadOutcome::cannot_open) << (path ? path : "null");
            EXPECT_FALSE(buffer.present());
        }
}

// A failed load after a successful one must drop the earlier book rather than keep it: nothing
// present and no bytes held.
TEST(BookFileReload, ReplacesTheBookHeldBefore) {
    testing::ScratchFolder folder;
    const auto path = folder.path() / "book.bin";
    testing::write_file(path, {1, 2});
    BookBuffer buffer;
    ASSERT_EQ(buffer.load_main(path.string().c_str()), LoadOutcome::loaded);
    EXPECT_EQ(buffer.load_main((folder.path() / "missing.bin").string().c_str()), LoadOutcome::cannot_open);
    EXPECT_FALSE(buffer.present());
    EXPECT_TRUE(buffer.bytes().empty());
}

}  // namespace
}  // namespace quendrel
