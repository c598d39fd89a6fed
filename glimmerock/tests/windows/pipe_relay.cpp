// Starts a program with an anonymous pipe as its standard input, as a
// Windows GUI does, and copies this program's own standard input into it;
// standard output and error are passed on as they are. Under wine, a
// program started straight from a Linux pipe gets a handle that cannot be
// peeked, so this is how the tests reach the peeking path.
//   usage: pipe_relay PROGRAM [ARGUMENTS...]   exit status: the program's
#include <windows.h>

#include <string>

namespace {

// The command line of the program: the arguments quoted, as CreateProcess
// splits them again.
std::string command_line(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += '"';
    line += argv[i];
    line += '"';
  }
  return line;
}

// Copies standard input into the pipe until either ends, then closes the
// pipe so the program sees the end of its input.
DWORD WINAPI copy_input(void* pipe_write) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  char block[4096];
  DWORD got = 0, written = 0;
  while (ReadFile(input, block, sizeof block, &got, nullptr) && got > 0)
    if (!WriteFile(pipe_write, block, got, &written, nullptr)) break;
  CloseHandle(pipe_write);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE pipe_read = nullptr, pipe_write = nullptr;
  if (!CreatePipe(&pipe_read, &pipe_write, &inherited, 0)) return 2;
  SetHandleInformation(pipe_write, HANDLE_FLAG_INHERIT, 0);

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = pipe_read;
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  std::string line = command_line(argc, argv);
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    return 2;
  CloseHandle(pipe_read);
  CloseHandle(process.hThread);

  // The copy runs beside the wait: a program that ends by itself ends the
  // relay too, with the copy still waiting for input.
  HANDLE copier = CreateThread(nullptr, 0, copy_input, pipe_write, 0, nullptr);
  if (copier) CloseHandle(copier);

  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 2;
  GetExitCodeProcess(process.hProcess, &status);
  return int(status);
}
