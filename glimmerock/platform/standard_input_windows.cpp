#include "platform/standard_input.h"

#include <windows.h>
// After windows.h, which it needs.
#include <timeapi.h>

#include <algorithm>
#include <string>

namespace glimmerock {
namespace {

enum class Source { kPipe, kConsole, kFile, kReaderThread };

HANDLE input_handle() {
  static const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
  return handle;
}

Source& source() {
  static Source kind = [] {
    DWORD mode = 0;
    switch (GetFileType(input_handle())) {
      case FILE_TYPE_PIPE: return Source::kPipe;
      case FILE_TYPE_CHAR: return GetConsoleMode(input_handle(), &mode) ? Source::kConsole : Source::kFile;
      default: return Source::kFile;
    }
  }();
  return kind;
}

// A console in line mode hands out a line only once Enter is pressed, and a
// line longer than one read stays inside the console, no longer visible as
// key events: until the read that ends in a line feed, the rest is ready.
bool g_console_line_open = false;

bool console_line_waiting() {
  if (g_console_line_open) return true;
  DWORD count = 0;
  if (!GetNumberOfConsoleInputEvents(input_handle(), &count) || count == 0) return false;
  INPUT_RECORD events[128];
  DWORD seen = 0;
  if (!PeekConsoleInputW(input_handle(), events, 128, &seen)) return false;
  for (DWORD i = 0; i < seen; ++i) {
    const KEY_EVENT_RECORD& key = events[i].Event.KeyEvent;
    if (events[i].EventType == KEY_EVENT && key.bKeyDown && key.uChar.UnicodeChar == L'\r') return true;
  }
  // Only mouse, focus or unfinished typing: nothing to read yet. Events
  // that are not keys would fill the peek window for ever, so they go.
  if (seen == 128) {
    bool any_key = false;
    for (DWORD i = 0; i < seen; ++i) any_key |= events[i].EventType == KEY_EVENT;
    if (!any_key) ReadConsoleInputW(input_handle(), events, 128, &seen);
  }
  return false;
}

// A pipe that cannot be peeked (the compatibility layer gives a program
// started from a POSIX pipe such a handle) is read by a thread of its own,
// blocking, into a buffer that the polls take from.
struct ReaderThread {
  CRITICAL_SECTION lock;
  HANDLE arrived;  // auto-reset: set after each block read and at the end
  std::string bytes;
  bool ended = false;

  ReaderThread() {
    InitializeCriticalSection(&lock);
    arrived = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, run, this, 0, nullptr);
    if (thread) CloseHandle(thread);
    else ended = true;
  }

  // 32-bit Windows may start a thread with its stack aligned to 4 bytes
  // only: realigned for the compiler's SSE spills.
#if defined(__i386__)
  __attribute__((force_align_arg_pointer))
#endif
  static DWORD WINAPI run(void* self) {
    auto& reader = *static_cast<ReaderThread*>(self);
    for (;;) {
      char block[4096];
      DWORD got = 0;
      bool ok = ReadFile(input_handle(), block, sizeof block, &got, nullptr) && got > 0;
      EnterCriticalSection(&reader.lock);
      if (ok) reader.bytes.append(block, got);
      else reader.ended = true;
      LeaveCriticalSection(&reader.lock);
      SetEvent(reader.arrived);
      if (!ok) return 0;
    }
  }

  long take(char* buffer, size_t capacity, int timeout_ms) {
    EnterCriticalSection(&lock);
    bool waiting = bytes.empty() && !ended;
    LeaveCriticalSection(&lock);
    if (waiting) WaitForSingleObject(arrived, DWORD(timeout_ms));
    EnterCriticalSection(&lock);
    size_t count = std::min(capacity, bytes.size());
    bytes.copy(buffer, count);
    bytes.erase(0, count);
    long result = count > 0 ? long(count) : ended ? -1 : 0;
    LeaveCriticalSection(&lock);
    return result;
  }
};

// Never destroyed: the thread stays blocked in its read after main returns,
// and a read that completes during the exit must still find its buffer,
// lock and event, which static destruction would have freed.
ReaderThread& reader_thread() {
  static ReaderThread& reader = *new ReaderThread;
  return reader;
}

// Whether a read now returns at once: -1 when the input has ended.
int ready() {
  switch (source()) {
    case Source::kPipe: {
      DWORD waiting = 0;
      if (PeekNamedPipe(input_handle(), nullptr, 0, nullptr, &waiting, nullptr)) return waiting > 0;
      if (GetLastError() == ERROR_BROKEN_PIPE) return -1;  // the writer has gone
      source() = Source::kReaderThread;
      return 0;
    }
    case Source::kConsole: return console_line_waiting();
    case Source::kFile: return 1;
    case Source::kReaderThread: return 0;
  }
  return 1;
}

}  // namespace

long read_standard_input(char* buffer, size_t capacity, int timeout_ms) {
  // The 1 ms waits between polls should be 1 ms, not a scheduler tick.
  static const bool fine_timer = timeBeginPeriod(1) == TIMERR_NOERROR;
  (void)fine_timer;
  DWORD start = GetTickCount();
  int state;
  while ((state = ready()) == 0) {
    if (source() == Source::kReaderThread) return reader_thread().take(buffer, capacity, timeout_ms);
    if (GetTickCount() - start >= DWORD(timeout_ms)) return 0;
    Sleep(1);
  }
  if (state < 0) return -1;
  DWORD got = 0;
  if (!ReadFile(input_handle(), buffer, DWORD(capacity), &got, nullptr) || got == 0) return -1;
  if (source() == Source::kConsole) g_console_line_open = buffer[got - 1] != '\n';
  return long(got);
}

}  // namespace glimmerock
