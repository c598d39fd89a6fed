/*
 * Saves and restores the state a blunder can be replayed from. At a search start, the first
 * thread's killers, the game's repetition keys, the ply of the last irreversible move and both
 * sides' last scores are written to one fixed-name dump file. check_blunder renames that file when
 * a score falls sharply, and loaddump copies a dump back into freshly allocated tables.
 */
#include "host/dump_commands.h"

#include <algorithm>
#include <filesystem>
#include <random>

#include "core/formatted_text.h"
#include "core/score.h"
#include "core/search_threads.h"
#include "core/table_dump.h"
#include "core/version.h"
#include "host/search_host.h"
#include "host/statistics.h"
#include "host/trace.h"

namespace mq {

// The dump carries the whole killer table, copied both ways below.
static_assert(sizeof(DumpState::killers) == sizeof(OrderingTables::killers));

namespace {
const std::string kDumpName = std::string("MQ_") + kVersion + ".dump";
}  // namespace

bool dump_search_start(const OrderingTables& ordering, const std::vector<Key>& keys, int game_ply, const Board& root,
                       const int last_scores[2]) {
  DumpState state;
  // The copy starts at the first slot and runs over std::size(killers) rows of two entries each,
  // so every slot is covered.
  std::copy(&ordering.killers[0][0], &ordering.killers[0][0] + std::size(state.killers) * 2, &state.killers[0][0]);
  state.key_line.assign(keys.begin(), keys.end());
  // The ply of the last irreversible move is game_ply minus the root's clock, for example 30 - 6 =
  // 24, floored at 0 when the clock is larger than the ply.
  state.last_irreversible = std::max(0, game_ply - root.clock);
  state.last_scores[0] = last_scores[0];
  state.last_scores[1] = last_scores[1];
  std::string error;
  if (write_dump(kDumpName, state, error)) return true;
  trace(3, "%s", error.c_str());
  return false;
}

std::string check_blunder(int previous_score, int score) {
  // Example: previous 100 and score -550 is a blunder, since -550 < 100 - 600 = -500 and 100 >=
  // -499. A score of -450 is not.
  if (score >= previous_score - 600 || previous_score < -499 || score < -kMateBound) return "";
  // Its own generator: the book's choices follow the seeded rand().
  std::random_device random;
  const std::string name =
      dated_file_name(text("_%d.dump", static_cast<int>(random() % 1000000)).c_str(), "BLUNDER_");
  std::error_code code;
  std::filesystem::rename(kDumpName, name, code);
  // A failed rename, such as when no dump was written, reports no blunder.
  if (code) return "";
  trace(3, "BLUNDER - score dropped from %d to %d (dumped to %s)", previous_score, score, name.c_str());
  return name;
}

void cmd_loaddump(Host& h, const Words& w) {
  if (w.size() < 2) return;
  release_search_tables();
  allocate_search_tables(h.options);
  DumpState state;
  std::string error;
  if (!read_dump(w[1], state, error)) {
    print_line("%s", error.c_str());
    return;
  }
  // With no search threads, the file's killers and key line are not used; only the last scores are
  // loaded.
  if (g_search_threads.count() > 0) {
    SearchThread& first = g_search_threads.data(0);
    std::copy(&state.killers[0][0], &state.killers[0][0] + std::size(state.killers) * 2, &first.ordering.killers[0][0]);
    first.key_line = state.key_line;
  }
  h.time.last_score[0] = state.last_scores[0];
  h.time.last_score[1] = state.last_scores[1];
  print_line("Loaded dump file %s", w[1].c_str());
}

}  // namespace mq
