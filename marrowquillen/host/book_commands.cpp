/*
 * Keeps one opening book for the whole process and connects the book commands to it. Every message
 * goes through print, and long builds or dumps show progress through print_dot, which flushes so
 * each dot appears at once.
 */
#include "host/book_commands.h"

#include "core/book.h"
#include "core/pgn_dump.h"
#include "host/trace.h"
#include "platform/console.h"

namespace mq {

namespace {

Book g_book;

void print(const std::string& line) { print_line("%s", line.c_str()); }

void print_dot(const char* dot) {
  print_text(dot);
  platform::flush_out();
}

}  // namespace

void load_book(Host& h) {
  if (h.options[kOwnBook]) g_book.load(kBookFileName, print);
}

BitMove book_move(Host& h) {
  // Book moves are tried only in the first 40 plies entered since the game start, and never from
  // an empty book.
  if (!h.options[kOwnBook] || h.positions_played >= 40 || g_book.empty()) return kNoMove;
  bool disable = false;
  const BitMove m = g_book.probe(h.board, h.seed, print, disable);
  if (disable) h.options.value[kOwnBook] = 0;
  return m;
}

void cmd_createbook(Host&, const Words& w) {
  if (w.size() < 3) {
    print_line("Usage: createbook PGN BOOK");
    return;
  }
  build_book(w[1], w[2], print, print_dot);
}

void cmd_dumppgn(Host&, const Words& w) {
  if (w.size() < 2) {
    print_line("Usage: dumppgn PGN");
    return;
  }
  dump_pgn(w[1], "", print, print_dot);
}

}  // namespace mq
