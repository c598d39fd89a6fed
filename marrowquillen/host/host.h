#pragma once
// The engine host: the state behind the command reader and its commands.
#include <string>
#include <vector>

#include "core/board.h"
#include "host/options.h"
#include "host/time_control.h"

namespace mq {

struct Host {
  Board board = start_position();
  int full_move = 1;
  int positions_played = 0;      // plies entered since the game start
  std::vector<Key> game_keys;    // repetition keys of the game, by ply index
  int own_colour = -1;           // side to move at "go", -1 unknown
  bool uci = false;
  bool running = true;
  unsigned seed = 0;
  Options options;
  TimeControl time;
};

using Words = std::vector<std::string>;

// A line split at blanks and tabs: at most 1024 words of at most 99 characters.
Words split_words(const std::string& line);

// Runs one command line; returns false once a quit command has been read.
bool run_command(Host& host, const std::string& line);

// Banner, processor report and the start-up commands.
void start_up(Host& host);

}  // namespace mq
