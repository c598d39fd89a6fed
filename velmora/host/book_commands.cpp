// The book tools as commands: building, merging, filtering and evaluating
// books, the statistics of the engine's openings, and the score sheet that
// the log keeps of each game.
#include <algorithm>
#include <charconv>

#include "book/book_building.h"
#include "book/book_evaluation.h"
#include "book/pgn_statistics.h"
#include "book/score_sheet.h"
#include "host/command_code.h"
#include "host/engine.h"

namespace velmora {
namespace {

// A whole number, clamped to the int range; nothing when the text is not one.
std::optional<int> whole_number(const std::string& text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Out-of-range digits saturate by sign, so "99999999999" gives INT32_MAX. Text with trailing
  // characters such as "12abc", an empty text, or a leading plus that from_chars does not take
  // gives nothing.
  if (error == std::errc::result_out_of_range) {
    return text[0] == '-' ? INT32_MIN : INT32_MAX;
  }
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

void Engine::RunBookTool() {
  const MessageOut out = [this](const std::string& text) { console_.PrintText(text); };
  const std::size_t count = tokens_.size();
  // Each tool runs only with its exact token count. A wrong count does nothing and prints nothing.
  switch (last_command_) {
    case kFusionCode:
      if (count == 4) merge_books(tokens_[1], tokens_[2], tokens_[3], out);
      break;
    case kMakebookCode:
      if (count == 3) makebook(tokens_[1], tokens_[2], out);
      break;
    case kFiltreCode:
    case kFiltrebinCode: {
      const bool inPlace = last_command_ == kFiltreCode;
      // filtre takes a book and a minimum and rewrites that book. filtrebin also takes a
      // destination book. In both, the minimum is the last token.
      if (count != (inPlace ? 3u : 4u)) break;
      const std::optional<int> minimum = whole_number(tokens_[count - 1]);
      if (!minimum) {
        console_.Print("Not a number: %s\n", tokens_[count - 1].c_str());
      } else if (inPlace) {
        filter_book_in_place(tokens_[1], *minimum, out);
      } else {
        filter_book(tokens_[1], tokens_[2], *minimum, out);
      }
      break;
    }
    case kPgnstatCode: {
      if (count < 2) break;
      const std::optional<int> plies = count >= 3 ? whole_number(tokens_[2]) : 1;
      // A missing or unreadable ply count means 1, and any count is clamped to 1..999, so "pgnstat
      // games.pgn 5000" uses 999.
      std::string text = pgn_statistics(tokens_[1], std::clamp(plies.value_or(1), 1, 999), out);
      text += '\n';
      console_.PrintText(text);
      break;
    }
    case kEvalbookCode:
      EvaluateBook(out);
      break;
    default:
      break;
  }
}

void Engine::LoadStyleBook() {
  style_book_.Load(kStyleFileName, [this](const std::string& text) { console_.PrintText(text); });
  style_book_loaded_ = true;
}

void Engine::EvaluateBook(const MessageOut& out) {
  // The style book is loaded the first time it is needed, and the flag keeps later calls from
  // loading it again.
  if (!style_book_loaded_) LoadStyleBook();
  BookEvaluation job;
  job.style = &style_book_;
  job.store = &learning_.book_evaluated;
  job.out = out;
  // Each position is searched to the given depth, and a copy is filled with iterations, whole
  // seconds, score and variation. The variation's first move replaces the best moves. An empty
  // variation keeps the best moves copied from the input.
  job.analyse = [this](const EpdRecord& position, int depth) {
    searcher_.Search(position, nullptr, depth, 0);
    EpdRecord result = position;
    result.acd = searcher_.iterations();
    result.acs = static_cast<int>(searcher_.elapsed_seconds());
    result.ce = searcher_.score();
    result.principal_variation = searcher_.principal_variation();
    if (!result.principal_variation.empty()) result.best_moves = {result.principal_variation.front()};
    return result;
  };
  evaluate_book(job);
}

void Engine::LogScoreSheet() {
  std::string listing = game_listing(game_);
  listing += '\n';
  console_.WriteLogRaw(listing);
}

}  // namespace velmora
