#pragma once
// What the search needs from the program around it: output, the protocol in
// use, and the commands that arrive while it thinks. The engine implements it;
// tests use a quiet stand-in.
#include <cstdint>
#include <string>

#include "search/search_statistics.h"

namespace velmora {

class TranspositionTable;

class SearchHost {
 public:
  virtual ~SearchHost() = default;

  // A line for the console (a leading ">" marks a diagnostic).
  virtual void Print(const std::string& text) = 0;
  // Straight to standard output, flushed and not logged (the UCI periodic report).
  virtual void PrintDirect(const std::string& text) = 0;
  virtual bool EchoesDiagnostics() const = 0;
  virtual int Protocol() const = 0;  // the ProtocolMode values
  virtual bool AnalyzeMode() const = 0;
  virtual std::string EngineName() const = 0;
  // How castlings are written in coordinate notation (2 king takes rook, 0 standard).
  virtual int CastleStyle() const = 0;
  // The status line at the start of a search.
  virtual void PrintStatusLine(int rootFifty, int rootPhase, int hashAge, int threads) = 0;
  // The ics name for the whisper line, empty or "-" when none.
  virtual std::string IcsName() const = 0;
  // Playing a human (OPPONENT_TYPE 1 or an ics name): the evaluation then
  // charges the engine for locked pawn pairs.
  virtual bool OpponentIsHuman() const { return false; }

  // True when a command line is waiting.
  virtual bool InputWaiting() const = 0;
  // Reads the waiting line and acts on it for the running search; returns
  // true when the search must stop (the last command code is then set).
  virtual bool ServiceInput() = 0;
  virtual int LastCommand() const = 0;
  // The move most recently read from the input.
  virtual uint32_t PendingMove() const = 0;
  // The statistics block of a finished search (on the screen in console mode,
  // in the log otherwise).
  virtual void PrintSearchStatistics(const SearchStatistics& statistics) = 0;
  // At the end of every search: the main context's record and the search
  // time, for the engine's record of the whole run.
  virtual void AddSearchStatistics(const SearchStatistics&, double) {}
  virtual void SetLastCommand(int code) = 0;
  // Before every search, once the table is cleared or aged: the positions the
  // engine has learned go into it. `hasGame`: a game's search, not a test
  // position; `locked`: other threads will share the table.
  virtual void FillTableBeforeSearch(TranspositionTable&, bool /*hasGame*/, bool /*locked*/) {}
};

}  // namespace velmora
