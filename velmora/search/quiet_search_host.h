#pragma once
// A search host for searches run outside a game: benchmarks and tests. It
// keeps what the search prints, reads no input and plays no protocol.
#include <string>

#include "search/search_host.h"

namespace velmora {

class QuietSearchHost : public SearchHost {
 public:
  std::string output;  // everything printed, diagnostics included
  int protocol = 1;    // xboard lines unless a test asks for another
  bool keep_output = false;

  void Print(const std::string& text) override {
    if (keep_output) output += text;
  }
  void PrintDirect(const std::string& text) override { Print(text); }
  bool EchoesDiagnostics() const override { return false; }
  int Protocol() const override { return protocol; }
  bool AnalyzeMode() const override { return false; }
  std::string EngineName() const override { return "Velmora"; }
  int CastleStyle() const override { return 0; }
  void PrintStatusLine(int, int, int, int) override {}
  std::string IcsName() const override { return "-"; }
  bool InputWaiting() const override { return false; }
  bool ServiceInput() override { return false; }
  int LastCommand() const override { return last_command; }
  void SetLastCommand(int code) override { last_command = code; }
  uint32_t PendingMove() const override { return 0; }
  void PrintSearchStatistics(const SearchStatistics&) override {}

  int last_command = 0;
};

}  // namespace velmora
