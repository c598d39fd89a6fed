/*
 * Parses one EPD line and mirrors a FEN by colour. The FEN is every token before the first one
 * starting with "bm" or "am"; solutions follow up to a token ending in ';', and an "id" operation
 * after them supplies the name. ok is set when at least one solution was read.
 */
#include "core/epd_line.h"

#include <cctype>
#include <sstream>

namespace mq {

namespace {

constexpr std::size_t kMaxSolutions = 19;
constexpr std::size_t kMaxName = 63;
constexpr std::size_t kMaxToken = 99;

char swap_case(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  return static_cast<char>(std::isupper(c) ? std::tolower(c) : std::toupper(c));
}

}  // namespace

EpdLine parse_epd_line(const std::string& line) {
  EpdLine epd;
  std::istringstream in(line);
  std::string token;
  // The operator token itself is consumed; FEN tokens are cut to 99 characters.
  while (in >> token && token.rfind("bm", 0) != 0 && token.rfind("am", 0) != 0) {
    if (!epd.fen.empty()) epd.fen += ' ';
    epd.fen.append(token, 0, kMaxToken);
  }
  // With no operator, or with no FEN before it, ok stays false.
  if (!in || epd.fen.empty()) return epd;
  bool last = false;
  while (!last && in >> token) {
    // "Nf3;" ends the list with Nf3, while a lone ';' ends it with nothing added.
    last = token.back() == ';';
    if (last) token.pop_back();
    if (token.empty()) continue;
    token = token.substr(0, kMaxToken);
    if (epd.solutions.size() < kMaxSolutions) {
      epd.solutions.push_back(token);
      if (!epd.solution_text.empty()) epd.solution_text += ' ';
      epd.solution_text += token;
    }
  }
  while (in >> token)
    if (token == "id") {
      std::string name;
      std::getline(in, name);
      const std::size_t start = name.find_first_not_of(' ');
      const std::size_t end = name.find(';');
      // For ` "pos 1";` this gives `"pos 1"`, with leading spaces dropped and the text cut at ';';
      // the quotes go below.
      name = start == std::string::npos ? "" : name.substr(start, end == std::string::npos ? end : end - start);
      if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
      epd.name = name.substr(0, kMaxName);
      break;
    }
  epd.ok = !epd.solutions.empty();
  return epd;
}

// Flips the ranks top to bottom with files kept, swaps the case of pieces and castling letters,
// swaps the side, and moves en passant between ranks 3 and 6; the rest is copied. "Kq" becomes
// "Qk", with White's letters first.
std::string mirrored_fen(const std::string& fen) {
  std::istringstream in(fen);
  std::string placement, side, castling, ep, rest;
  in >> placement >> side >> castling >> ep;
  std::getline(in, rest);
  std::string ranks[8];
  int r = 0;
  for (char ch : placement) {
    if (ch == '/') {
      if (r < 7) ++r;
    } else {
      ranks[r] += std::isalpha(static_cast<unsigned char>(ch)) ? swap_case(ch) : ch;
    }
  }
  std::string out;
  for (int i = 7; i >= 0; --i) out += ranks[i] + (i ? "/" : "");
  std::string upper, lower;
  for (char ch : castling)
    if (ch != '-') (std::isupper(static_cast<unsigned char>(swap_case(ch))) ? upper : lower) += swap_case(ch);
  const std::string rights = upper + lower;
  if (ep.size() == 2) ep[1] = ep[1] == '3' ? '6' : ep[1] == '6' ? '3' : ep[1];
  return out + " " + (side == "w" ? "b" : "w") + " " + (rights.empty() ? "-" : rights) + " " + (ep.empty() ? "-" : ep) +
         rest;
}

}  // namespace mq
