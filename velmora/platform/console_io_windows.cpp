#include "platform/console_io.h"

#include <windows.h>

#include "platform/clock.h"

namespace velmora {
namespace {

HANDLE input_handle() { return GetStdHandle(STD_INPUT_HANDLE); }

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

// A key pressed at the console, read from its input events so that no Enter
// is needed; other events (mouse, focus, releases) are passed over.
void wait_for_console_key(HANDLE console) {
  for (;;) {
    INPUT_RECORD event{};
    DWORD got = 0;
    if (!ReadConsoleInputA(console, &event, 1, &got)) return;
    if (got == 1 && event.EventType == KEY_EVENT && event.Event.KeyEvent.bKeyDown) return;
  }
}

}  // namespace

bool stdin_is_terminal() { return is_console(input_handle()); }

long read_stdin(char* buffer, std::size_t capacity) {
  const DWORD wanted = capacity < (1u << 30) ? static_cast<DWORD>(capacity) : (1u << 30);
  const HANDLE input = input_handle();
  for (;;) {
    DWORD got = 0;
    SetLastError(ERROR_SUCCESS);
    // A failed read is the end of input: here no read fails for a passing
    // reason (a broken pipe is the writer that closed its end).
    if (!ReadFile(input, buffer, wanted, &got, nullptr)) return 0;
    // Ctrl-C at a console cuts the pending read short: it "succeeds" with
    // nothing read and ERROR_OPERATION_ABORTED. That is no end of input
    // (Ctrl-Z is, with no such error): read again.
    if (got == 0 && GetLastError() == ERROR_OPERATION_ABORTED && is_console(input)) continue;
    return static_cast<long>(got);
  }
}

void write_stdout(const char* data, std::size_t size) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  while (size > 0) {
    const DWORD chunk = size < (1u << 30) ? static_cast<DWORD>(size) : (1u << 30);
    DWORD put = 0;
    // A closed pipe or a full disk: the engine goes on without output.
    if (!WriteFile(output, data, chunk, &put, nullptr) || put == 0) return;
    data += put;
    size -= put;
  }
}

void wait_for_key() {
  const HANDLE input = input_handle();
  if (is_console(input)) {
    wait_for_console_key(input);
    return;
  }
  char key = 0;
  while (read_stdin(&key, 1) < 0) sleep_ms(1);
}

}  // namespace velmora
