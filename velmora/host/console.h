#pragma once
// The console carries every line in and out of the engine. A reader thread
// collects complete input lines into a queue; Print routes each output line to
// the screen and, with a time stamp, to the log. Lines that begin with ">" are
// diagnostics: always logged, shown (without the ">") only on a terminal.
#include <atomic>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/cooperative_threads.h"

namespace velmora {

class Console {
 public:
  using InputSource = std::function<long(char* buffer, std::size_t capacity)>;
  using OutputSink = std::function<void(const char* data, std::size_t size)>;

  // The default console reads the process's standard input and writes its
  // standard output; tests hand in their own source and sink.
  Console();
  Console(InputSource input, OutputSink output, bool echoDiagnostics);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;
  ~Console();

  // Starts the input reader thread (once). The program's console detaches it:
  // it stays blocked in a read of standard input until the process ends.
  void StartReader(bool detached = false);

  void Print(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void PrintText(const std::string& text);

  // Blocks until a line is queued and returns it trimmed. When the input has
  // ended (or termination was requested) and nothing is queued, returns "quit".
  std::string ReadLine();
  // The same, but nothing instead of "quit": for loops that read raw lines,
  // where "quit" is no command.
  std::optional<std::string> ReadLineOrEnd();
  // True when a line waits or the input is over: either way a search must
  // hand over to the command reader, which then reads "quit". A search polls
  // it at every node: where threads take turns, the reader gets its turn here.
  bool HasInput() const {
    let_other_threads_run();
    return input_ready_.load(std::memory_order_acquire) || input_ended_.load(std::memory_order_relaxed);
  }
  void QueueCommands(const std::string& text);
  // Ends the input as the end of standard input does, once the queued lines
  // are read (on a termination request).
  void EndInput();
  // Queues these lines as the whole input, which then ends: a driver that
  // plays scripts through the engine without a reader thread.
  void ReplaceInput(const std::string& lines);

  bool echo_diagnostics() const { return echo_diagnostics_; }

  // Opens the log for appending; returns false (and logs nothing) on failure.
  bool OpenLog(const std::string& path);
  bool log_open() const { return log_ != nullptr; }
  // Writes text to the log as it is, without time stamps (the banner in xboard mode).
  void WriteLogRaw(const std::string& text);
  // Complete lines for the log only, each behind a time stamp and without a
  // leading ">"; nothing reaches the screen.
  void LogText(const std::string& text);
  void Flush();

  // Time of day of the log prefix: the wall time at start plus the monotonic
  // milliseconds elapsed since, so stamps never jump with clock changes.
  std::string TimeStamp() const;

 private:
  void ReaderLoop();
  void PushLine(std::string line);
  void RouteCompleteLines();
  // Appends one line (newline included) to `log` behind a time stamp.
  void AddLogLine(std::string& log, std::string_view line) const;

  InputSource input_;
  OutputSink output_;
  bool echo_diagnostics_;

  mutable std::mutex queue_mutex_;
  std::condition_variable queue_changed_;
  std::deque<std::string> queue_;
  std::atomic<bool> input_ready_{false};
  std::atomic<bool> input_ended_{false};
  std::string partial_input_;  // reader thread only
  std::thread reader_;
  bool reader_started_ = false;

  std::mutex output_mutex_;
  std::string pending_output_;
  FILE* log_ = nullptr;

  uint64_t start_tick_;
  double start_seconds_of_day_;
};

}  // namespace velmora
