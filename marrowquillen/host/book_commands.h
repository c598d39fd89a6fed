#pragma once
// The opening book in the host: loaded at "ucinewgame", probed at "go", built
// by "createbook"; "dumppgn" exports PGN games as CSV tables.
#include "host/host.h"

namespace mq {

// Loads the book file when OwnBook is on.
void load_book(Host& h);
// The book move for the current position, or kNoMove (OwnBook off, past the
// first 40 positions, not in the book). A file read error switches OwnBook off.
BitMove book_move(Host& h);

void cmd_createbook(Host& h, const Words& w);
void cmd_dumppgn(Host& h, const Words& w);

}  // namespace mq
