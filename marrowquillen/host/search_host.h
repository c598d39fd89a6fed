#pragma once
// The hand-over of a search from the command reader to the first search
// thread, and what the search thread writes when it ends.
#include <functional>
#include <mutex>
#include <vector>

#include "host/host.h"

namespace mq {

// Held by every command that reads or changes the host state, and by the
// search thread while it writes the end of its search.
std::mutex& host_state_mutex();

bool search_running();
// Sleeps in 50 ms steps until no search runs.
void wait_for_search_end();

void cmd_go(Host& h, const Words& w);
void cmd_stop(Host& h, const Words& w);
// The test tools: the next "go" stops early once its best move is one of
// these; the move the last search answered with.
void set_next_search_solutions(std::vector<BitMove> solutions);
BitMove last_best_move();
void cmd_ponderhit(Host& h, const Words& w);
// The quit commands, and the commands that wait for a search: end a running
// search (a pondering or infinite one too).
void end_running_search();
// NumThreads: the old threads end before the new ones start.
void set_thread_count(int count);
// Runs work(i) on the first `threads` search threads (perft); more threads
// than exist run on those there are.
int search_thread_total();
void run_on_search_threads(int threads, const std::function<void(int)>& work);
// The hash tables: allocated with the option values when absent (with their
// messages), and released (they go with the game and are allocated again
// when needed).
void allocate_search_tables(const Options& o);
void release_search_tables();
// At the end of the program: any search ends and the threads are joined.
void shut_down_searches();

}  // namespace mq
