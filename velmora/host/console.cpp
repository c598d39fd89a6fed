/*
 * Collects input lines from a reader thread into a locked queue and routes all output to a screen
 * sink and a time-stamped log. ReaderLoop reads blocks, splits them at newlines and pushes each
 * line through PushLine, then pauses until the main thread has drained the queue. ReadLineOrEnd
 * takes lines, trims them and echoes each back through PrintText as a diagnostic. PrintText and
 * Print append to pending_output_ and RouteCompleteLines sends each complete line to its
 * destinations. ReplaceInput and QueueCommands fill the same queue directly, without a reader
 * thread.
 */
#include "host/console.h"

#include <cstring>
#include <vector>

#include "host/text_util.h"
#include "platform/clock.h"
#include "platform/console_io.h"
#include "platform/signals.h"

namespace velmora {
namespace {

// Every Print call formats into a buffer of this many bytes (262144), so longer output is cut to
// 262143 characters.
constexpr std::size_t kFormatBufferSize = 256 * 1024;
constexpr std::size_t kReadBlock = 256;

}  // namespace

Console::Console()
    : Console(read_stdin, write_stdout, stdin_is_terminal()) {}

Console::Console(InputSource input, OutputSink output, bool echoDiagnostics)
    : input_(std::move(input)), output_(std::move(output)), echo_diagnostics_(echoDiagnostics) {
  start_tick_ = tick_ms();
  const WallTime now = wall_time_now();
  // Seconds since midnight at start: 13:05:07.250 gives 47107.25. TimeStamp adds the monotonic
  // elapsed time to this value.
  start_seconds_of_day_ = now.hour * 3600.0 + now.minute * 60.0 + now.second + now.millisecond / 1000.0;
}

Console::~Console() {
  // Only tests destroy a console; the program leaves through _Exit with the
  // reader still blocked in read(). A test's input source must end.
  if (reader_.joinable()) reader_.join();
  // The log was opened in append mode by OpenLog and is closed here.
  if (log_) std::fclose(log_);
}

void Console::StartReader(bool detached) {
  // A second call does nothing, so at most one reader thread ever reads the input source.
  if (reader_started_) return;
  reader_started_ = true;
  reader_ = std::thread([this] { ReaderLoop(); });
  if (detached) reader_.detach();
}

void Console::ReaderLoop() {
  char block[kReadBlock];
  for (;;) {
    // Leave the queue to the main thread until it has taken every line.
    while (input_ready_.load(std::memory_order_acquire)) sleep_ms(1);
    // Reads until at least one newline is buffered, so a line that arrives in pieces, such as "go"
    // and then "\n", is joined here first.
    while (partial_input_.find('\n') == std::string::npos) {
      const long got = input_(block, sizeof block);
      // A zero or negative count ends the input for good: the thread returns and StartReader will
      // not start another.
      if (got <= 0) {
        // End of input: a last line without its newline still counts.
        if (!partial_input_.empty()) PushLine(std::move(partial_input_));
        partial_input_.clear();
        input_ended_.store(true, std::memory_order_release);
        queue_changed_.notify_all();
        return;
      }
      partial_input_.append(block, static_cast<std::size_t>(got));
    }
    std::size_t start = 0;
    // Each complete line is queued with its newline. For "go\nst", "go\n" is queued and "st" is
    // kept for the next read; ReadLineOrEnd trims the newline later.
    for (std::size_t newline; (newline = partial_input_.find('\n', start)) != std::string::npos;
         start = newline + 1) {
      PushLine(partial_input_.substr(start, newline + 1 - start));
    }
    partial_input_.erase(0, start);
  }
}

// input_ready_ is set under the same lock as the push, so HasInput reports a line as soon as it
// can be taken. The notify wakes a waiting ReadLineOrEnd.
void Console::PushLine(std::string line) {
  {
    std::lock_guard<std::mutex> lock(queue_mutex_);
    queue_.push_back(std::move(line));
    input_ready_.store(true, std::memory_order_release);
  }
  queue_changed_.notify_all();
}

std::string Console::ReadLine() { return ReadLineOrEnd().value_or("quit"); }

std::optional<std::string> Console::ReadLineOrEnd() {
  std::string line;
  {
    std::unique_lock<std::mutex> lock(queue_mutex_);
    // Queued lines are still handed out after the input has ended; the end is reported only once
    // the queue is empty.
    while (queue_.empty()) {
      if (input_ended_.load(std::memory_order_acquire) || termination_requested()) return std::nullopt;
      // The timed wait also catches a termination request, which arrives without a notify, within
      // about 10 ms.
      queue_changed_.wait_for(lock, std::chrono::milliseconds(10));
    }
    line = std::move(queue_.front());
    queue_.pop_front();
    // Clearing the flag when the last line is taken lets the reader thread go back to filling the
    // queue.
    if (queue_.empty()) input_ready_.store(false, std::memory_order_release);
  }
  line = trim(line);
  // The echo begins with ">" then "<", so RouteCompleteLines logs it as "<line" and never shows it
  // on the screen.
  PrintText(">" "<" + line + "\n");
  return line;
}

void Console::EndInput() {
  input_ended_.store(true, std::memory_order_release);
  queue_changed_.notify_all();
}

void Console::ReplaceInput(const std::string& lines) {
  {
    std::lock_guard<std::mutex> lock(queue_mutex_);
    // Queued lines are dropped and the ended flag is cleared first, so the new lines become the
    // whole input. The EndInput at the end makes ReadLine return "quit" once they are read.
    queue_.clear();
    input_ready_.store(false, std::memory_order_release);
    input_ended_.store(false, std::memory_order_release);
  }
  std::size_t start = 0;
  while (start < lines.size()) {
    const auto newline = lines.find('\n', start);
    // Lines are pushed without their newline. "a\n\nb" gives "a", "" and "b", and a trailing
    // newline adds no empty line.
    PushLine(lines.substr(start, newline == std::string::npos ? std::string::npos : newline - start));
    if (newline == std::string::npos) break;
    start = newline + 1;
  }
  EndInput();
}

// Turns each backslash followed by n into a line break, then queues every piece, so st 5\ngo
// written with a literal backslash queues "st 5" and "go". Unlike ReplaceInput, a trailing break
// queues an empty last line, and empty text queues one empty line.
void Console::QueueCommands(const std::string& text) {
  std::string expanded;
  expanded.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      expanded += '\n';
      ++i;
    } else {
      expanded += text[i];
    }
  }
  std::size_t start = 0;
  for (;;) {
    const auto newline = expanded.find('\n', start);
    PushLine(expanded.substr(start, newline == std::string::npos ? std::string::npos : newline - start));
    if (newline == std::string::npos) break;
    start = newline + 1;
  }
}

void Console::Print(const char* format, ...) {
  // One buffer per thread: a message is formatted without holding the output lock.
  thread_local std::vector<char> buffer(kFormatBufferSize);
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(buffer.data(), buffer.size(), format, args);
  va_end(args);
  if (length <= 0) return;
  // vsnprintf returns the length it wanted, which can exceed the buffer, so only the characters
  // that fit before the terminator are printed.
  const std::size_t size = std::min(static_cast<std::size_t>(length), buffer.size() - 1);
  PrintText(std::string(buffer.data(), size));
}

void Console::PrintText(const std::string& text) {
  std::lock_guard<std::mutex> lock(output_mutex_);
  // Text without a final newline waits in pending_output_ until a later call completes the line.
  pending_output_ += text;
  RouteCompleteLines();
}

// Runs with output_mutex_ held. A ">" line reaches the screen without its ">" only when
// diagnostics are echoed, the rest is at least two characters counting its newline, and the rest
// does not start with "<"; so ">\n" is never shown. Every complete line is logged behind a time
// stamp, with any ">" removed.
void Console::RouteCompleteLines() {
  std::string screen;
  std::string log;
  std::size_t start = 0;
  for (std::size_t newline; (newline = pending_output_.find('\n', start)) != std::string::npos;
       start = newline + 1) {
    const std::string_view line(pending_output_.data() + start, newline + 1 - start);
    std::string_view logged = line;
    if (line.front() == '>') {
      const std::string_view rest = line.substr(1);
      if (echo_diagnostics_ && rest.size() >= 2 && rest.front() != '<') screen += rest;
      logged = rest;
    } else {
      screen += line;
    }
    if (log_) AddLogLine(log, logged);
  }
  pending_output_.erase(0, start);
  // The sink is called while output_mutex_ is still held, so lines from different threads reach
  // the screen in the order they were routed.
  if (!screen.empty()) output_(screen.data(), screen.size());
  if (log_ && !log.empty()) {
    std::fwrite(log.data(), 1, log.size(), log_);
    std::fflush(log_);
  }
}

void Console::AddLogLine(std::string& log, std::string_view line) const {
  log += TimeStamp();
  log += ' ';
  log += line;
}

void Console::LogText(const std::string& text) {
  std::lock_guard<std::mutex> lock(output_mutex_);
  if (!log_) return;
  std::string log;
  std::size_t start = 0;
  // Only complete lines are logged. A tail without "\n" is not written and, unlike in PrintText,
  // not kept for later.
  for (std::size_t newline; (newline = text.find('\n', start)) != std::string::npos; start = newline + 1) {
    std::string_view line(text.data() + start, newline + 1 - start);
    if (line.front() == '>') line.remove_prefix(1);
    AddLogLine(log, line);
  }
  std::fwrite(log.data(), 1, log.size(), log_);
  std::fflush(log_);
}

std::string Console::TimeStamp() const {
  // Example: a start of 3600.5 s and 2000 ms elapsed give t = 3602.5, printed as 01:00:02.500.
  // Past midnight the hour wraps through % 24.
  const double t = start_seconds_of_day_ + static_cast<double>(tick_ms() - start_tick_) / 1000.0;
  const long long whole = static_cast<long long>(t);
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%03lld", (whole / 3600) % 24, (whole / 60) % 60,
                whole % 60, static_cast<long long>(t * 1000) % 1000);
  return text;
}

bool Console::OpenLog(const std::string& path) {
  std::lock_guard<std::mutex> lock(output_mutex_);
  // Any open log is closed first, so a failed open leaves logging off rather than writing to the
  // old file.
  if (log_) std::fclose(log_);
  // Binary: the log's lines end in "\n" on every system.
  log_ = std::fopen(path.c_str(), "ab");
  return log_ != nullptr;
}

void Console::WriteLogRaw(const std::string& text) {
  std::lock_guard<std::mutex> lock(output_mutex_);
  if (!log_) return;
  std::fwrite(text.data(), 1, text.size(), log_);
  std::fflush(log_);
}

void Console::Flush() {
  std::lock_guard<std::mutex> lock(output_mutex_);
  // Only the log is flushed; screen output has already gone to the sink in RouteCompleteLines.
  if (log_) std::fflush(log_);
}

}  // namespace velmora
