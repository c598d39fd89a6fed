#pragma once
// The test tools run on a scripted search (each test says what a search of a
// position finds) inside a fresh temporary folder, since they write their
// files and logs into the working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "position/notation.h"
#include "board_test_support.h"
#include "scratch_folder.h"
#include "tools/tool_context.h"

namespace velmora::testing {

struct SearchCall {
  std::string fen;
  int depth;
  double seconds;
  int solved_count_limit;
};

// Records every search and answers with what `answer` fills in: by default
// no move, a score of 0 at depth 5, solved at 0.5 s, 1000 nodes in 0.5 s.
class ScriptedSearch : public ToolSearch {
 public:
  using Answer = std::function<void(const EpdRecord& record, const SearchCall& call, ToolSearchResult& result)>;
  Answer answer;
  std::vector<SearchCall> calls;

  ToolSearchResult Search(const EpdRecord& record, int depthLimit, double seconds, int solvedCountLimit) override {
    calls.push_back({write_fen(record), depthLimit, seconds, solvedCountLimit});
    ToolSearchResult result;
    result.root = record;
    result.root.acd = 5;
    result.root.acs = 0;
    result.root.ce = 0;
    result.solution_depth = 3;
    result.solution_seconds = 0.5;
    result.nodes = 1000;
    result.elapsed_seconds = 0.5;
    if (answer) answer(record, calls.back(), result);
    if (result.root.principal_variation.empty() && result.move != kEmptyMove) {
      result.root.principal_variation = {result.move};
    }
    return result;
  }
};

// The move a SAN text names in the record's position.
inline Move move_named(const EpdRecord& record, const std::string& san) {
  Move move = kEmptyMove;
  int annotation = 0;
  EXPECT_TRUE(parse_move(record, san, move, annotation)) << san;
  return move;
}

// A temporary working folder for one test, left again at the end.
class InTemporaryFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    ASSERT_FALSE(folder_.path().empty());
    std::filesystem::current_path(folder_.path());
  }
  // The folder itself goes with the fixture, once the test has left it.
  void TearDown() override { std::filesystem::current_path(previous_); }

  static void write_file(const std::string& name, const std::string& content) {
    const auto parent = std::filesystem::path(name).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    std::ofstream(name, std::ios::binary) << content;
  }
  static std::string read_file(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static bool exists(const std::string& name) { return std::filesystem::exists(name); }

  ToolContext tools() { return ToolContext{search_, [this](const std::string& text) { output_ += text; }, false}; }

  ScriptedSearch search_;
  std::string output_;

 private:
  std::filesystem::path previous_;
  ScratchDir folder_;
};

}  // namespace velmora::testing
