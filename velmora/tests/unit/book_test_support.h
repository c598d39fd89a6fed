#pragma once
// Helpers of the book and learning tests: the scratch folder, positions reached
// by move lists, small book files written record by record, captured
// messages, and ways to make writes fail or files unwritable.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "book/book_messages.h"
#include "book/book_record.h"
#include "position/make_move.h"
#include "position/notation.h"
#include "position/position.h"
#include "scratch_folder.h"

namespace velmora::testing {

inline Move move_in(const EpdRecord& record, const std::string& text) {
  Move move = kEmptyMove;
  int annotation = 0;
  EXPECT_TRUE(parse_move(record, text, move, annotation)) << text << " in " << write_fen(record);
  return move;
}

inline EpdRecord position_after(std::initializer_list<const char*> moves, const std::string& fen = kStartFen) {
  EpdRecord record;
  EXPECT_TRUE(parse_epd(record, fen, false)) << fen;
  for (const char* text : moves) apply_move(record, move_in(record, text));
  return record;
}

inline uint64_t key_after(std::initializer_list<const char*> moves) { return position_after(moves).position.key; }

inline BookRecord book_entry(uint64_t key, int whiteWins, int blackWins, int draws) {
  BookRecord record;
  record.key = key;
  record.white_wins = static_cast<uint16_t>(whiteWins);
  record.black_wins = static_cast<uint16_t>(blackWins);
  record.draws = static_cast<uint16_t>(draws);
  return record;
}

inline std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string record_bytes(const BookRecord& record) {
  const BookRecordBytes bytes = encode_book_record(record);
  return std::string(bytes.begin(), bytes.end());
}

// The records in the file's order (ascending key), as the book builder writes them.
inline void write_book(const std::string& path, std::vector<BookRecord> records) {
  std::sort(records.begin(), records.end(), [](const BookRecord& a, const BookRecord& b) { return a.key < b.key; });
  std::string bytes;
  for (const BookRecord& record : records) bytes += record_bytes(record);
  write_bytes(path, bytes);
}

// A game of a PGN file with the seven main tags.
inline std::string pgn_game(const std::string& white, const std::string& black, const std::string& result,
                            const std::string& moves) {
  return "[Event \"Club\"]\n[Site \"Here\"]\n[Date \"2006.01.02\"]\n[Round \"1\"]\n[White \"" + white +
         "\"]\n[Black \"" + black + "\"]\n[Result \"" + result + "\"]\n\n" + moves + " " + result + "\n\n";
}

// Collects the messages sent to a MessageOut.
struct Printed {
  std::vector<std::string> lines;
  MessageOut out() {
    return [this](const std::string& line) { lines.push_back(line); };
  }
  bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
  std::string all() const {
    std::string text;
    for (const std::string& line : lines) text += line;
    return text;
  }
};

// While alive, files of this process cannot grow past `bytes`: writes fail
// with EFBIG, even for the superuser.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    saved_signal_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, saved_signal_);
  }

 private:
  rlimit saved_{};
  sighandler_t saved_signal_;
};

// Makes a file impossible to open for writing, even for the superuser: the
// immutable attribute where the file system has it, else no write bits.
class UnwritableFile {
 public:
  explicit UnwritableFile(std::string path) : path_(std::move(path)) {
    immutable_ = set_immutable(true);
    if (!immutable_) ::chmod(path_.c_str(), 0444);
  }
  ~UnwritableFile() {
    if (immutable_) set_immutable(false);
    ::chmod(path_.c_str(), 0644);
  }

 private:
  bool set_immutable(bool on) {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
  }

  std::string path_;
  bool immutable_ = false;
};

}  // namespace velmora::testing
