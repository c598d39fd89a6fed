#pragma once
// The one engine object of the program: settings, console, tables, the game
// being played and the state of the conversation with the interface. It is
// built before main() runs and lives until the process exits.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "book/book_candidates.h"
#include "book/learned_store.h"
#include "book/style_book.h"
#include "host/console.h"
#include "host/game_record.h"
#include "host/settings.h"
#include "position/move.h"
#include "search/root_searcher.h"
#include "search/search_host.h"
#include "search/tablebase.h"
#include "search/transposition_table.h"

namespace velmora {

enum ProtocolMode : int { kConsoleMode = 0, kXboardMode = 1, kFritzMode = 2, kUciMode = 3 };

class Engine : public SearchHost {
 public:
  Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The process entry once the engine is built; returns the exit status.
  int Run(int argc, char** argv);

  // "Velmora 3.5.1", or "DeepVelmora 3.5.1" with two or more search threads.
  std::string FullName() const;

  void NewGame(bool loadStyleBook);
  void RunGameLoop();
  // Prints the farewell, flushes and ends the process at once: the reader and
  // ticker threads are never torn down under their own feet.
  [[noreturn]] void Quit();

  // Plays these lines through the game loop as the whole input of a new game
  // and returns once they are used up, where the program would leave. For
  // drivers that run many scripts in one process (the command fuzzer).
  void RunScript(const std::string& lines);

  Console& console() { return console_; }
  GameRecord& game() { return game_; }
  int protocol_mode() const { return protocol_mode_; }

  // What the search asks of the engine.
  void Print(const std::string& text) override { console_.PrintText(text); }
  void PrintDirect(const std::string& text) override;
  bool EchoesDiagnostics() const override { return console_.echo_diagnostics(); }
  int Protocol() const override { return protocol_mode_; }
  bool AnalyzeMode() const override { return analyze_mode_; }
  std::string EngineName() const override { return FullName(); }
  int CastleStyle() const override;
  void PrintStatusLine(int rootFifty, int rootPhase, int hashAge, int threads) override;
  std::string IcsName() const override { return ics_; }
  bool OpponentIsHuman() const override { return opponent_type_ == 1 || (!ics_.empty() && ics_ != "-"); }
  bool InputWaiting() const override { return console_.HasInput(); }
  bool ServiceInput() override;
  int LastCommand() const override { return last_command_; }
  void SetLastCommand(int code) override { last_command_ = code; }
  uint32_t PendingMove() const override { return pending_move_; }
  void PrintSearchStatistics(const SearchStatistics& statistics) override;
  void AddSearchStatistics(const SearchStatistics& mainContext, double seconds) override;
  void FillTableBeforeSearch(TranspositionTable& table, bool hasGame, bool locked) override;

 private:
  void PrintStartupSummary();
  void QueueStartupCommands(int argc, char** argv);

  // Game loop steps.
  void PrintMoveHeader();
  // Prints the end of a finished game; true when the game is over.
  bool AnnounceGameEnd();
  bool WantsToThink();
  void PonderStep();
  void ReadAndExecuteCommand();

  // Thinking.
  void ThinkAndPlay();
  // Plays a book move when the book has one; `hadCandidates` tells whether it
  // knew the position at all.
  bool PlayBookMove(bool& hadCandidates);
  void UciGo();
  double XboardBudgetSeconds();
  Move RunSearch(int depthLimit, double budget, bool fixedMoveTime, bool waitForStop);
  void PlaySearchResult(Move best, int kind);
  void LearnFromResult();
  void RecordSearchInto(HistoryEntry& entry);
  void AfterOwnMove();
  void HandleAnalysisResult(Move best);
  bool PonderSearch();

  // Command reading and execution.
  friend struct CommandReader;
  int ReadCommand(bool blocking);
  void ExecuteCommand();
  bool SetBoard(const std::string& fen);
  void TakeSideToMove();
  void RunEditMode();
  void HandleResult();
  void HandleReset();
  bool SetLevel(const std::string& line);
  void PrintHelp();
  void PrintHint();
  // The statistics block of every search since the start ("..", "reset").
  void PrintCumulativeStatistics();
  std::string StatisticsText(const SearchStatistics& statistics, double seconds) const;

  // The test and analysis tools (tool_commands.cpp).
  friend struct EngineTools;
  void ExecuteToolCommand();
  // The diagram analysis mode, when an argument asks for it; true when it ran.
  bool RunDiagramModeIfAsked(int argc, char** argv);

  // The book tools ("makebook", "fusion", "filtre", "filtrebin", "pgnstat",
  // "evalbook"), the style book and the score sheet of the log.
  void RunBookTool();
  void LoadStyleBook();
  void EvaluateBook(const MessageOut& out);
  void LogScoreSheet();

  // UCI.
  void PrintUciIdentification();
  bool SetUciOption(const std::vector<std::string>& tokens);
  void ApplyUciOption(const std::string& name, const std::string& value);
  void ApplyDeferredOptions();
  void HandleUciPosition();

  // Messages to the user and move announcements.
  void TellUser(const std::string& text);
  void TellUserError(const std::string& text);
  void Tell(const char* prefix, const std::string& text);
  std::string MoveText(Move move, const EpdRecord& before) const;
  void AnnounceMove(const HistoryEntry& entry);
  // The opponent's expected reply: from the variation of the engine's last
  // searched move, or the ponder move itself.
  Move PredictedMove() const;

  Move pending_move_ = kEmptyMove;
  std::atomic<bool> tick_{false};
  Settings ini_;
  StartupSettings settings_;
  bool style_book_loaded_ = false;
  StyleBook style_book_;
  TablebaseAccess tablebases_;
  TranspositionTable table_;
  Console console_;

  GameRecord game_;
  int protocol_mode_ = kXboardMode;
  std::vector<std::string> rejected_features_;
  std::vector<std::string> accepted_features_;
  std::string opponent_name_;
  int last_command_ = 9;
  std::vector<std::string> tokens_;
  int opponent_type_ = 0;
  std::string protover_ = "1";
  bool computer_ = false;
  std::string ics_ = "-";
  int own_clock_ = -1;
  int opponent_clock_ = -1;
  int st_ = 0;
  int sd_ = 0;
  bool turn_done_ = true;
  bool waiting_for_command_ = false;
  int level_moves_ = 0;
  int level_base_ = 0;
  double level_increment_ = 0;  // seconds
  bool analyze_mode_ = false;
  bool uci_debug_ = false;
  bool book_on_ = true;
  bool ponder_on_ = true;
  bool quit_ = false;
  bool beep_ = false;
  bool idle_ = false;
  bool post_ = true;
  bool hard_ = false;
  bool chess960_ = false;
  bool running_script_ = false;
  LearningStores learning_;
  BookSources book_sources_;
  RootSearcher searcher_;
  SearchStatistics cumulative_statistics_;
  double cumulative_search_seconds_ = 0;
  std::vector<std::pair<std::string, std::string>> deferred_options_;
};

}  // namespace velmora
