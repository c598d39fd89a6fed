// Dump files: the tables, killers, key line and scores come back as they were
// written; a lock word held at the time of the dump is not held after it is
// read; files that do not fit the current tables are refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/eval_hash.h"
#include "core/pawn_eval.h"
#include "core/table_dump.h"
#include "core/trans_table.h"

namespace mq {
namespace {

namespace fs = std::filesystem;

class TableDump : public ::testing::Test {
 protected:
  void SetUp() override {
    allocate(1);
    folder_ = fs::temp_directory_path() / ("mq_dump_" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    path_ = (folder_ / "MQ_test.dump").string();
  }
  void TearDown() override {
    fs::remove_all(folder_);
    g_trans_table.release();
    g_pawn_hash.release();
    g_eval_hash.release();
  }
  static void allocate(int tt_megabytes) {
    std::string message;
    g_trans_table.allocate(tt_megabytes, true, message);
    g_pawn_hash.allocate(1, true, message);
    g_eval_hash.allocate(1, true, message);
  }
  fs::path folder_;
  std::string path_;
};

TEST_F(TableDump, TablesAndSearchStateComeBack) {
  const Board b = start_position();
  g_trans_table.store(b.key, 12, 35, -100, 100, 0, false, true, 0, 3);
  PawnEntry pawns;
  g_pawn_hash.probe(b, pawns);
  g_pawn_hash.data()[(b.pawn_key & 0xFFFFFFFFu) & (g_pawn_hash.entries() - 1)].lock.store(1);  // held
  g_eval_hash.store(b.key, -17);
  DumpState state;
  state.killers[5][0] = 111;
  state.killers[5][1] = 222;
  state.key_line = {1, 2, 3};
  state.last_irreversible = 2;
  state.last_scores[0] = 40;
  state.last_scores[1] = -60;

  std::string error;
  ASSERT_TRUE(write_dump(path_, state, error)) << error;
  EXPECT_EQ(fs::file_size(path_), dump_size());
  EXPECT_FALSE(fs::exists(path_ + ".tmp"));
  int score = 0;
  EXPECT_TRUE(g_eval_hash.probe(b.key, score)) << "the table is usable after the dump";
  {
    // The file holds the key itself, then the score, whatever form the
    // table keeps in memory.
    std::ifstream in(path_, std::ios::binary);
    const std::uint64_t slot = (b.key & 0xFFFFFFFFu) & (g_eval_hash.entries() - 1);
    in.seekg(static_cast<std::streamoff>(g_trans_table.buckets() * 64 + g_pawn_hash.entries() * 24 + slot * 16));
    unsigned char raw[16] = {};
    in.read(reinterpret_cast<char*>(raw), 16);
    std::uint64_t key = 0;
    for (int i = 7; i >= 0; --i) key = key << 8 | raw[i];
    EXPECT_EQ(key, b.key);
    EXPECT_EQ(static_cast<std::int16_t>(raw[8] | raw[9] << 8), -17);
  }

  allocate(1);  // empty tables of the same sizes
  DumpState back;
  ASSERT_TRUE(read_dump(path_, back, error)) << error;
  const TtProbe probe = g_trans_table.probe(b, 4, 0, -100, 100);
  EXPECT_TRUE(probe.hit);
  EXPECT_EQ(probe.score, 35);
  EXPECT_EQ(probe.draft, 12);
  PawnEntry& pawn_slot = g_pawn_hash.data()[(b.pawn_key & 0xFFFFFFFFu) & (g_pawn_hash.entries() - 1)];
  EXPECT_EQ(pawn_slot.key, b.pawn_key);
  EXPECT_EQ(pawn_slot.score, pawns.score);
  EXPECT_EQ(pawn_slot.lock.load(), 0u);
  score = 0;
  EXPECT_TRUE(g_eval_hash.probe(b.key, score));
  EXPECT_EQ(score, -17);
  EXPECT_EQ(back.killers[5][0], 111u);
  EXPECT_EQ(back.killers[5][1], 222u);
  ASSERT_EQ(back.key_line.size(), static_cast<std::size_t>(kDumpKeyLine));
  EXPECT_EQ(back.key_line[2], 3u);
  EXPECT_EQ(back.key_line[3], 0u);
  EXPECT_EQ(back.last_irreversible, 2);
  EXPECT_EQ(back.last_scores[1], -60);
}

TEST_F(TableDump, FilesThatDoNotFitAreRefused) {
  std::string error;
  ASSERT_TRUE(write_dump(path_, DumpState{}, error)) << error;
  const std::uint64_t size = fs::file_size(path_);
  const Board b = start_position();
  struct Case {
    const char* what;
    std::int64_t cut_to;  // the file's new size, or -1 to keep it
    int tt_megabytes;     // the table size when the file is read
  } cases[] = {{"one byte short", static_cast<std::int64_t>(size) - 1, 1}, {"empty", 0, 1}, {"larger table", -1, 2}};
  for (const Case& c : cases) {
    // Removed first: overwriting in copy_file fails with some libraries.
    fs::remove(path_ + ".copy");
    fs::copy_file(path_, path_ + ".copy");
    allocate(c.tt_megabytes);
    if (c.cut_to >= 0) fs::resize_file(path_ + ".copy", static_cast<std::uint64_t>(c.cut_to));
    g_trans_table.store(b.key, 3, 1, -5, 5, 0, false, false, 0, 0);
    DumpState back;
    error.clear();
    EXPECT_FALSE(read_dump(path_ + ".copy", back, error)) << c.what;
    EXPECT_NE(error.find("does not fit the current tables"), std::string::npos) << c.what << ": " << error;
    EXPECT_TRUE(g_trans_table.probe(b, 1, 0, -5, 5).hit) << c.what << ": nothing may be read";
  }
  DumpState back;
  EXPECT_FALSE(read_dump((folder_ / "missing.dump").string(), back, error));
  EXPECT_NE(error.find("Cannot open dump file"), std::string::npos) << error;
}

}  // namespace
}  // namespace mq
