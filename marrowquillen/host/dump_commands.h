#pragma once
// The search dumps of the highest trace level: the dump written at the start
// of every search, kept under another name after a blunder, and "loaddump".
#include <string>
#include <vector>

#include "core/search.h"
#include "host/host.h"

namespace mq {

// "MQ_<version>.dump": written at the start of a search when TraceLevel is
// above 2. Returns false (and traces why) when it could not be written.
// `ordering` holds the first thread's killers as the last search left them;
// `keys` is the new search's key line, its root at `game_ply`.
bool dump_search_start(const OrderingTables& ordering, const std::vector<Key>& keys, int game_ply, const Board& root,
                       const int last_scores[2]);

// After a search at TraceLevel above 2: a score more than 600 below the same
// side's score at its previous move (that one at least -499, neither a lost
// mate) keeps the dump under a dated "BLUNDER" name. Returns the new name, or
// empty when no blunder was found.
std::string check_blunder(int previous_score, int score);

// "loaddump FILE": the tables are allocated again with the current options and
// filled from the file.
void cmd_loaddump(Host& h, const Words& w);

}  // namespace mq
