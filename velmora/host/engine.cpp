/*
 * Builds the single engine and drives its start-up. It reads settings, sizes the hash table,
 * routes the board code's messages to the console and starts a ticker thread. Run then prints the
 * banner and summaries, queues start-up commands and enters the game loop. Quit normally ends the
 * process at once. Under RunScript it throws ScriptEnded instead, unwinding the game loop back to
 * the driver so one process can run many scripts.
 */
#include "host/engine.h"

#include <cctype>
#include <cstdlib>
#include <ctime>

#include "book/book_file.h"
#include "host/banner.h"
#include "host/command_code.h"
#include "host/log_file.h"
#include "platform/clock.h"
#include "platform/console_io.h"
#include "platform/signals.h"
#include "position/board_tables.h"
#include "position/diagnostics.h"
#include "position/movegen.h"

namespace velmora {
namespace {


// The board code reports through a plain function; it reaches the console of
// the one engine through this pointer, set once while the engine is built.
Console* g_console = nullptr;

// Case-blind comparison that is true only when both strings end together: "-PARAMS" matches
// "-params", but "-param" does not.
bool equal_ignoring_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) return false;
  }
  return *a == *b;
}

void print_to_console(const std::string& text) { g_console->PrintText(text); }

}  // namespace

// Members are built in declaration order. So ini_ exists before read_startup_settings reads it,
// and table_, tablebases_ and tick_ exist before searcher_ takes them.
Engine::Engine()
    : settings_(read_startup_settings(ini_)),
      searcher_(settings_.search, settings_.fail_high_threshold, settings_.blocked_pawn_penalty, table_, tablebases_,
                tick_) {
  searcher_.set_host(this);
  book_sources_.learned = &learning_.learned;
  book_sources_.style = [this](uint64_t key) { return style_book_.Lookup(key); };
  table_.set_size(settings_.hash_megabytes);
  // Set before any board message can be sent, because print_to_console dereferences this pointer.
  g_console = &console_;
  set_message_sink(print_to_console);

  std::thread([this] {
    for (;;) {
      // Raised about every 10 ms for the searcher, which was handed tick_ when it was built.
      tick_.store(true, std::memory_order_relaxed);
      // A running search looks only at the console's input flags; a
      // termination request reaches it as the end of input.
      if (termination_requested()) console_.EndInput();
      sleep_ms(10);
    }
  }).detach();

  // A terminal gets the console protocol; input from anything else is treated as xboard.
  protocol_mode_ = stdin_is_terminal() ? kConsoleMode : kXboardMode;
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  opponent_type_ = settings_.switches.opponent_type;
  if (settings_.switches.log) {
    console_.OpenLog(choose_log_file_name(wall_time_now()));
  }
}

std::string Engine::FullName() const {
  return std::string(settings_.search.thread_count >= 2 ? "DeepVelmora" : "Velmora") + " " + VELMORA_VERSION;
}

int Engine::Run(int argc, char** argv) {
  install_signal_handlers();
  init_board_tables();

  const std::string banner = build_banner(FullName(), describe_this_machine());
  if (protocol_mode_ == kConsoleMode) {
    console_.PrintText(banner);
  } else {
    // Outside console mode the banner goes only to the log, and nowhere when no log is open.
    console_.WriteLogRaw(banner);
  }

  load_learning_at_startup(learning_.learned, [this](const std::string& text) { console_.PrintText(text); });
  console_.PrintText(tablebases_.tb_init(ini_.ReadSetting("TBPATH", "")));
  game_.SetStartPosition(kStartFen);
  NewGame(false);
  PrintStartupSummary();

  // Counted as the lookups will read it: a folder or an unreadable file under
  // the name is no book at all, and a cut last record is not an entry.
  const unsigned long long bookEntries = [] {
    const std::optional<BookFile> book = BookFile::Open(kBookFileName);
    return book ? static_cast<unsigned long long>(book->record_count()) : 0ULL;
  }();
  console_.Print(">%llu entries found in the Opening Book (z_book.bin)\n", bookEntries);
  for (const std::string& warning : check_book_file()) console_.PrintText(warning);
  // Diagram mode runs before any start-up command is queued and before the reader starts.
  if (RunDiagramModeIfAsked(argc, argv)) return 0;

  QueueStartupCommands(argc, argv);
  // Typed lines are taken only from here on, so the start-up commands run first.
  console_.StartReader(true);
  RunGameLoop();
  return 0;
}

void Engine::PrintStartupSummary() {
  const std::string tableShortfall = table_size_fallback_message(table_);
  if (!tableShortfall.empty()) console_.PrintText(tableShortfall);
  console_.Print(">HashTables set to %d MB (%llu entries)\n", table_.size_mb(),
                 static_cast<unsigned long long>(table_.entry_count()));

  const EngineSettings& search = settings_.search;
  std::string nullMove = ">Null Move:";
  if (search.null_move) nullMove += "USE_NULL_MOVE:" + std::to_string(search.null_move_reduction) + ";";
  if (search.zugzwang_heuristic) nullMove += "USE_ZUGZWANG_HEURISTIC;";
  if (search.null_move_verification) nullMove += "VERIF_SEARCH;";
  if (search.mate_threat_from_null_move) nullMove += "MATE_THREAT;";
  console_.PrintText(nullMove + "\n");

  std::string learning = ">Learning :";
  if (settings_.switches.blunder_learning) learning += "ENABLE_BLUNDER_LEARNING;";
  if (settings_.switches.book_learning) learning += "ENABLE_BOOK_LEARNING;";
  console_.PrintText(learning + "\n");
}

void Engine::QueueStartupCommands(int argc, char** argv) {
  const std::string commandLine = ini_.ReadSetting("COMMAND_LINE", "");
  if (!commandLine.empty()) console_.QueueCommands(commandLine);
  // The i + 1 < argc bound skips a trailing "-params" with no value. Each pair is queued in order,
  // after the ini's COMMAND_LINE.
  for (int i = 1; i + 1 < argc; ++i) {
    if (equal_ignoring_case(argv[i], "-params")) console_.QueueCommands(argv[i + 1]);
  }
}

void Engine::NewGame(bool loadStyleBook) {
  game_.Clear();
  // In Fritz mode the hash table and the level settings are kept across games.
  if (protocol_mode_ != kFritzMode) table_.clear();
  if (loadStyleBook) LoadStyleBook();
  idle_ = false;
  turn_done_ = true;
  quit_ = false;
  beep_ = post_ = hard_ = false;
  computer_ = false;
  opponent_name_.clear();
  waiting_for_command_ = false;
  own_clock_ = opponent_clock_ = -1;
  if (protocol_mode_ != kFritzMode) level_moves_ = level_base_ = level_increment_ = 0;
  game_.SetStartPosition(kStartFen);
  game_.black_name = FullName();
  // Each new game starts with the engine playing black under its full name.
  game_.engine_side = kBlack;
}

namespace {
struct ScriptEnded {};
}  // namespace

void Engine::Quit() {
  console_.Print(">Leaving the program\n");
  quit_ = true;
  console_.Flush();
  // Under RunScript the exception unwinds the game loop, including a search that read "quit", back
  // to RunScript instead of ending the process.
  if (running_script_) throw ScriptEnded{};
  // _Exit runs no destructors or atexit handlers and flushes no stdio streams, which is why the
  // log is flushed just above.
  std::_Exit(0);
}

void Engine::RunScript(const std::string& lines) {
  // Board tables are set up once per process, however many scripts run.
  static const bool tablesReady = [] {
    init_board_tables();
    return true;
  }();
  (void)tablesReady;
  protocol_mode_ = kXboardMode;
  analyze_mode_ = false;
  last_command_ = kNothingCode;
  book_on_ = ponder_on_ = true;
  NewGame(false);
  // Once these lines are used up, ReadLine returns "quit".
  console_.ReplaceInput(lines);
  running_script_ = true;
  try {
    RunGameLoop();
  } catch (const ScriptEnded&) {
    // "quit" may come from the input check of a search.
    searcher_.AbandonSearch();
  }
  running_script_ = false;
}

}  // namespace velmora
