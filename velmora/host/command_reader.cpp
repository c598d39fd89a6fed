// The command reader: one input line becomes a CommandCode. Simple commands
// are carried out here at once; the words are tried in a fixed order and the
// first whose condition holds wins. A line that matches no word is tried as a
// move, and otherwise answered as illegal.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/command_code.h"
#include "host/engine.h"
#include "host/text_util.h"
#include "platform/number_text.h"
#include "position/movegen.h"
#include "position/notation.h"

namespace velmora {
namespace {

// Returned by a word whose condition fails: the next words are tried.
constexpr int kTryNextWord = -1000;

// Beyond this depth the leaf counts of ordinary positions no longer fit in
// 64 bits (and no run would end in a lifetime).
constexpr int kMaxPerftDepth = 12;

}  // namespace

// Parses a line once: the tokens, a non-negative int argument from the second token, and an on/off
// switch. "sd 12" gives number 12. "sd 12x", "ping -1" and "sd 99999999999" give no number. "book
// true" gives a switch that is on.
struct CommandLine {
  std::string text;
  std::vector<std::string> tokens;
  bool has_number = false;
  int number = 0;
  bool has_switch = false;
  bool switch_on = false;

  explicit CommandLine(std::string line) : text(std::move(line)), tokens(split_blanks(text)) {
    // With fewer than two tokens, all the argument flags stay false.
    if (tokens.size() < 2) return;
    const std::string& second = tokens[1];
    // A token that starts like a number but is not one, or exceeds an int,
    // gives no numeric argument: the command is refused, not misread.
    if (std::isdigit(static_cast<unsigned char>(second[0]))) {
      const std::optional<int> value = read_int(second, 0, INT32_MAX);
      has_number = value.has_value();
      number = value.value_or(0);
    }
    if (second == "on" || second == "off" || second == "true" || second == "false") {
      has_switch = true;
      switch_on = second == "on" || second == "true";
    }
  }
  std::size_t count() const { return tokens.size(); }
};

struct CommandReader {
  using Handler = int (*)(Engine&, const CommandLine&);
  struct Word {
    const char* word;
    Handler handler;
  };
  // Tries the command words in order and returns a CommandCode. Any line that matches no word, or
  // whose word refuses it, goes to MoveOrUnknown.
  static int Classify(Engine& engine, const CommandLine& line);
  // Tries a lone token as a move, and otherwise reports the line as illegal in the form the
  // protocol expects.
  static int MoveOrUnknown(Engine& engine, const CommandLine& line);
};

int CommandReader::Classify(Engine& engine, const CommandLine& line) {
  // Built once on first use. Each word appears only once here, so a handler that returns
  // kTryNextWord sends the line on to MoveOrUnknown.
  static const Word kWords[] = {
      {"quit", [](Engine& e, const CommandLine&) -> int { e.Quit(); }},
      {".", [](Engine& e, const CommandLine&) -> int {
         // The progress report is printed only while a search is running; otherwise the dot does
         // nothing.
         if (e.searcher_.searching()) e.searcher_.PrintPeriodicReport(e.searcher_.main_context());
         return kNothingCode;
       }},
      {"..", [](Engine& e, const CommandLine&) -> int {
         e.PrintCumulativeStatistics();
         return kNothingCode;
       }},
      {"edit", [](Engine&, const CommandLine&) -> int { return kEditCode; }},
      {"setboard", [](Engine&, const CommandLine& l) -> int { return l.count() >= 4 ? kSetboardCode : kTryNextWord; }},
      {"force", [](Engine&, const CommandLine&) -> int { return kForceCode; }},
      {"go", [](Engine& e, const CommandLine&) -> int { return e.protocol_mode_ == kUciMode ? kUciGoCode : kGoCode; }},
      {"?", [](Engine& e, const CommandLine&) -> int {
         // A move-now request counts only during a search that is not pondering. Otherwise it is
         // ignored.
         return e.searcher_.searching() && !e.searcher_.pondering() ? kMoveNowCode : kNothingCode;
       }},
      {"new", [](Engine&, const CommandLine&) -> int { return kNewCode; }},
      {"analyze", [](Engine&, const CommandLine&) -> int { return kAnalyzeCode; }},
      {"exit", [](Engine&, const CommandLine&) -> int { return kExitCode; }},
      {"result", [](Engine&, const CommandLine&) -> int { return kResultCode; }},
      {"remove", [](Engine&, const CommandLine&) -> int { return kRemoveCode; }},
      {"undo", [](Engine&, const CommandLine&) -> int { return kUndoCode; }},
      {"name", [](Engine& e, const CommandLine& l) -> int {
         if (l.count() < 2) return kTryNextWord;
         // Everything after "name " is kept and trimmed, so a name with blanks stays whole: "name
         // club player" stores "club player".
         e.opponent_name_ = trim(l.text.size() > 5 ? l.text.substr(5) : std::string());
         return kNothingCode;
       }},
      {"rating", [](Engine& e, const CommandLine& l) -> int {
         // With the wrong token count the line is ignored. With bad numbers it falls through and
         // is reported as illegal.
         if (l.count() != 3) return kNothingCode;
         const std::optional<int> own = read_int(l.tokens[1], INT32_MIN, INT32_MAX);
         const std::optional<int> opponent = read_int(l.tokens[2], INT32_MIN, INT32_MAX);
         if (!own || !opponent) return kTryNextWord;
         e.game_.tags.own_rating = *own;
         e.game_.tags.opponent_rating = *opponent;
         return kNothingCode;
       }},
      {"variant", [](Engine&, const CommandLine& l) -> int {
         // Only the fischerandom variant is accepted silently. Any other variant is reported as
         // illegal.
         return l.count() == 2 && l.tokens[1] == "fischerandom" ? kNothingCode : kTryNextWord;
       }},
      {"protover", [](Engine& e, const CommandLine& l) -> int {
         if (l.count() != 2) return kTryNextWord;
         e.protover_ = l.tokens[1];
         // Answers the protover handshake with the feature list, including the engine's full name.
         e.console_.PrintText(
             "feature ping=1 setboard=1 playother=0 san=0 usermove=0 time=1 draw=1 sigint=1 sigterm=1 "
             "reuse=1 analyze=1 myname=\"" + e.FullName() +
             "\" variants=\"normal,fischerandom\" colors=1 ics=1 name=1 done=1\n");
         return kNothingCode;
       }},
      {"accepted", [](Engine& e, const CommandLine& l) -> int {
         if (l.count() != 2) return kTryNextWord;
         e.accepted_features_.push_back(l.tokens[1]);
         return kNothingCode;
       }},
      {"rejected", [](Engine& e, const CommandLine& l) -> int {
         if (l.count() != 2) return kTryNextWord;
         e.rejected_features_.push_back(l.tokens[1]);
         return kNothingCode;
       }},
      {"ics", [](Engine& e, const CommandLine& l) -> int {
         if (l.count() != 2) return kTryNextWord;
         e.ics_ = l.tokens[1];
         return kNothingCode;
       }},
      {"st", [](Engine& e, const CommandLine& l) -> int {
         // Unlike sd, the seconds are read with read_int directly, but the same range 0..INT32_MAX
         // applies.
         const std::optional<int> seconds = l.count() == 2 ? read_int(l.tokens[1], 0, INT32_MAX) : std::nullopt;
         if (!seconds) return kTryNextWord;
         e.st_ = *seconds;
         return kNothingCode;
       }},
      {"sd", [](Engine& e, const CommandLine& l) -> int {
         if (!l.has_number) return kTryNextWord;
         e.sd_ = l.number;
         return kNothingCode;
       }},
      {"ping", [](Engine& e, const CommandLine& l) -> int {
         if (!l.has_number) return kTryNextWord;
         e.console_.Print("pong %d\n", l.number);
         return kNothingCode;
       }},
      {"speed", [](Engine&, const CommandLine&) -> int { return kSpeedCode; }},
      {"autotest", [](Engine&, const CommandLine& l) -> int {
         // "autotest full" selects the full run. Any other form runs the plain autotest.
         return l.count() == 2 && l.tokens[1] == "full" ? kAutotestFullCode : kAutotestCode;
       }},
      {"pgnstat", [](Engine&, const CommandLine&) -> int { return kPgnstatCode; }},
      {"test", [](Engine&, const CommandLine&) -> int { return kTestCode; }},
      {"epdtest", [](Engine&, const CommandLine&) -> int { return kEpdtestCode; }},
      {"debug_epd", [](Engine&, const CommandLine&) -> int { return kDebugEpdCode; }},
      {"fusion", [](Engine&, const CommandLine&) -> int { return kFusionCode; }},
      {"makebook", [](Engine&, const CommandLine&) -> int { return kMakebookCode; }},
      {"evalbook", [](Engine&, const CommandLine&) -> int { return kEvalbookCode; }},
      {"studyepd", [](Engine&, const CommandLine&) -> int { return kStudyepdCode; }},
      {"buildtest", [](Engine&, const CommandLine&) -> int { return kBuildtestCode; }},
      {"filtre", [](Engine&, const CommandLine&) -> int { return kFiltreCode; }},
      {"filtrebin", [](Engine&, const CommandLine&) -> int { return kFiltrebinCode; }},
      {"help", [](Engine& e, const CommandLine&) -> int {
         e.PrintHelp();
         return kNothingCode;
       }},
      {"perft", [](Engine& e, const CommandLine& l) -> int {
         // Leaf counts start from the game's start position, not the current one, with a depth of
         // 1..kMaxPerftDepth.
         if (l.count() != 2 || !l.has_number || l.number < 1 || l.number > kMaxPerftDepth) return kTryNextWord;
         e.console_.Print("total moves=%llu\n",
                          static_cast<unsigned long long>(perft(e.game_.start(), l.number)));
         return kNothingCode;
       }},
      {"selectivite", [](Engine& e, const CommandLine& l) -> int {
         // has_number already excludes negatives, so the accepted range is 0..kMaxSelectivity, and
         // the value is also saved to the ini file.
         if (!l.has_number || l.number > kMaxSelectivity) return kTryNextWord;
         e.settings_.search.selectivity = l.number;
         e.ini_.WriteSetting("selectivite", std::to_string(l.number));
         return kNothingCode;
       }},
      {"noise", [](Engine& e, const CommandLine& l) -> int {
         if (!l.has_number) return kTryNextWord;
         e.settings_.search.noise = l.number;
         // The noise value is saved to the ini file as well, so it persists.
         e.ini_.WriteSetting("noise", std::to_string(l.number));
         return kNothingCode;
       }},
      {"book", [](Engine& e, const CommandLine& l) -> int {
         if (!l.has_switch) return kTryNextWord;
         e.book_on_ = l.switch_on;
         return kNothingCode;
       }},
      {"computer", [](Engine& e, const CommandLine&) -> int {
         e.computer_ = true;
         return kNothingCode;
       }},
      {"xboard", [](Engine& e, const CommandLine&) -> int {
         e.protocol_mode_ = kXboardMode;
         return kNothingCode;
       }},
      {"beep", [](Engine& e, const CommandLine&) -> int {
         // Each beep command flips the setting instead of setting it.
         e.beep_ = !e.beep_;
         return kNothingCode;
       }},
      {"bogus", [](Engine& e, const CommandLine&) -> int {
         e.console_.PrintText("\n");
         return kNothingCode;
       }},
      {"hint", [](Engine& e, const CommandLine&) -> int {
         e.PrintHint();
         return kNothingCode;
       }},
      {"white", [](Engine&, const CommandLine&) -> int { return kNothingCode; }},
      {"black", [](Engine&, const CommandLine&) -> int { return kNothingCode; }},
      {"nopost", [](Engine& e, const CommandLine&) -> int {
         e.post_ = false;
         return kNothingCode;
       }},
      {"post", [](Engine& e, const CommandLine&) -> int {
         e.post_ = true;
         return kNothingCode;
       }},
      {"hard", [](Engine& e, const CommandLine&) -> int {
         e.console_.PrintText(">Enable Pondering\n");
         // hard and easy set both ponder_on_ and hard_ together.
         e.ponder_on_ = e.hard_ = true;
         return kNothingCode;
       }},
      {"easy", [](Engine& e, const CommandLine&) -> int {
         e.console_.PrintText(">Disable Pondering\n");
         e.ponder_on_ = e.hard_ = false;
         return kNothingCode;
       }},
      {"level", [](Engine& e, const CommandLine& l) -> int { return e.SetLevel(l.text) ? kNothingCode : kTryNextWord; }},
      {"ponder", [](Engine& e, const CommandLine& l) -> int {
         if (!l.has_switch) return kTryNextWord;
         e.console_.PrintText(l.switch_on ? ">Enable Pondering\n" : ">Disable Pondering\n");
         e.ponder_on_ = l.switch_on;
         return kNothingCode;
       }},
      {"otim", [](Engine& e, const CommandLine& l) -> int {
         if (!l.has_number) return kTryNextWord;
         // The clock values are stored as sent, in 0..INT32_MAX.
         e.opponent_clock_ = l.number;
         return kNothingCode;
       }},
      {"time", [](Engine& e, const CommandLine& l) -> int {
         if (!l.has_number) return kTryNextWord;
         e.own_clock_ = l.number;
         return kNothingCode;
       }},
      {"random", [](Engine&, const CommandLine&) -> int { return kNothingCode; }},
      {"fritz", [](Engine& e, const CommandLine&) -> int {
         e.protocol_mode_ = kFritzMode;
         e.console_.PrintText(">Playing under Fritz\n");
         return kNothingCode;
       }},
      {"reset", [](Engine&, const CommandLine&) -> int { return kResetCode; }},
      {"ucinewgame", [](Engine&, const CommandLine&) -> int { return kNothingCode; }},
      {"position", [](Engine&, const CommandLine&) -> int { return kPositionCode; }},
      {"stop", [](Engine&, const CommandLine&) -> int { return kStopCode; }},
      // Announced by the feature line or sent by GUIs unasked; nothing to do.
      {"draw", [](Engine&, const CommandLine&) -> int { return kNothingCode; }},
      {"bk", [](Engine&, const CommandLine&) -> int { return kNothingCode; }},
      {"uci", [](Engine& e, const CommandLine&) -> int {
         e.protocol_mode_ = kUciMode;
         e.console_.PrintText(">Playing under UCI Protocol\n");
         e.PrintUciIdentification();
         return kNothingCode;
       }},
      {"isready", [](Engine& e, const CommandLine&) -> int {
         e.console_.PrintText("readyok\n");
         return kNothingCode;
       }},
      {"debug", [](Engine& e, const CommandLine& l) -> int {
         if (!l.has_switch) return kTryNextWord;
         e.uci_debug_ = l.switch_on;
         e.console_.PrintText(l.switch_on ? ">debug mode is enabled\n" : ">debug mode is disabled\n");
         return kNothingCode;
       }},
      {"ponderhit", [](Engine& e, const CommandLine&) -> int {
         // ponderhit is accepted only during a pondering search. Otherwise it falls through and
         // gets an illegal-command reply.
         return e.searcher_.searching() && e.searcher_.pondering() ? kPonderhitCode : kTryNextWord;
       }},
      {"setoption", [](Engine& e, const CommandLine& l) -> int {
         // The option line must start with "setoption name". SetUciOption decides whether it is
         // known.
         if (l.count() < 3 || l.tokens[1] != "name") return kTryNextWord;
         return e.SetUciOption(l.tokens) ? kNothingCode : kTryNextWord;
       }},
  };

  // ReadCommand has already returned on an empty line, so the first token exists.
  const std::string& first = line.tokens[0];
  for (const Word& word : kWords) {
    if (first != word.word) continue;
    const int code = word.handler(engine, line);
    if (code != kTryNextWord) return code;
  }
  return MoveOrUnknown(engine, line);
}

int CommandReader::MoveOrUnknown(Engine& engine, const CommandLine& line) {
  // Only a single token of two or more characters that starts with a letter or digit is tried as a
  // move. The annotation parse_move returns is not used.
  if (line.count() == 1 && line.tokens[0].size() >= 2 &&
      std::isalnum(static_cast<unsigned char>(line.tokens[0][0]))) {
    // While pondering, the opponent's move answers the position before the ponder move.
    const EpdRecord position = engine.searcher_.searching() && engine.searcher_.pondering() ? engine.game_.PositionAt(engine.game_.PlyCount() - 1)
                                                     : engine.game_.current();
    Move move = kEmptyMove;
    int annotation = 0;
    if (parse_move(position, line.tokens[0], move, annotation)) {
      engine.pending_move_ = move;
      return kMoveCode;
    }
  }
  if (engine.protocol_mode_ == kUciMode) {
    engine.console_.PrintText("info string illegal command\n");
  } else {
    engine.console_.PrintText("Illegal move (" + line.text + ")\n");
  }
  return kNothingCode;
}

int Engine::ReadCommand(bool blocking) {
  // A non-blocking call with no input waiting returns at once without reading.
  if (!blocking && !console_.HasInput()) return kNothingCode;
  const CommandLine line(console_.ReadLine());
  // tokens_ is replaced even for an empty line, so earlier tokens never reach the tools.
  tokens_ = line.tokens;
  if (line.tokens.empty()) return kNothingCode;
  return CommandReader::Classify(*this, line);
}

}  // namespace velmora
