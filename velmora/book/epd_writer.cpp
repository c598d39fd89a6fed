/*
 * Builds an EPD line: the FEN, then each opcode the record holds, in a fixed order, with move
 * lists written in SAN for the record's own position.
 */
#include "book/epd_writer.h"

#include <vector>

#include "position/notation.h"
#include "search/search_text.h"

namespace velmora {
namespace {

std::string moves_on(const EpdRecord& record, const std::vector<Move>& moves) {
  std::string text;
  for (Move move : moves) {
    if (!text.empty()) text += ' ';
    text += move_to_san(move, record);
  }
  return text;
}

void add_integer(std::string& line, const char* opcode, int value) {
  line += std::string(" ") + opcode + " " + std::to_string(value) + ";";
}

}  // namespace

std::string write_epd(const EpdRecord& record) {
  std::string line = write_fen(record);
  // bm and am lists are space-separated SAN, and every move is converted in the same starting
  // position.
  if (!record.best_moves.empty()) line += " bm " + moves_on(record, record.best_moves) + ";";
  if (!record.avoid_moves.empty()) line += " am " + moves_on(record, record.avoid_moves) + ";";
  if (!record.id.empty()) line += " id \"" + record.id + "\";";
  if (record.ce != kNoScore) add_integer(line, "ce", record.ce);
  if (record.acn != kAbsentOpcode) add_integer(line, "acn", record.acn);
  if (record.acs != kAbsentOpcode) add_integer(line, "acs", record.acs);
  if (record.acd != kAbsentOpcode) add_integer(line, "acd", record.acd);
  const std::vector<Move>& pv = record.principal_variation;
  const std::string variation = variation_san(record, pv.data(), static_cast<int>(pv.size()));
  if (!variation.empty()) {
    // pm is the first move of the principal variation, meaning the text up to its first space, or
    // all of it for a one-move line.
    line += " pm " + variation.substr(0, variation.find(' ')) + ";";
    line += " pv " + variation + ";";
  }
  if (record.pm_time != kAbsentOpcode) add_integer(line, "pm_time", record.pm_time);
  return line;
}

}  // namespace velmora
