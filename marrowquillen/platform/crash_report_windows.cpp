/*
 * Installs a process-wide handler that, on an unhandled exception or abort(), writes a text crash
 * report and a minidump into a chosen folder. install_crash_handler fills the folder, program,
 * user and system globals in advance, so the failure path only formats and writes.
 * on_unhandled_exception lets a single thread through and starts a writer thread with a fresh 1 MB
 * stack. That thread runs write_report and then write_minidump while the filter waits up to a
 * minute. The report is assembled in g_report through ReportText: the exception and module, system
 * facts, access details, code bytes, registers, stack and every loaded module.
 */
#include "platform/crash_report.h"

#include <windows.h>
#include <dbghelp.h>
#include <tlhelp32.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cwchar>

#include "platform/report_memory.h"
#include "platform/report_text.h"

// 32-bit Windows may enter the filter, the signal handler and thread entry
// points with the stack aligned to 4 bytes only, while the compiler assumes
// 16 for its SSE spills: those functions realign it on entry.
#if defined(__i386__)
#define MQ_ENTERED_BY_WINDOWS __attribute__((force_align_arg_pointer))
#else
#define MQ_ENTERED_BY_WINDOWS
#endif

namespace mq::platform {

namespace {

// Addresses as wide as the process's: 8 hex digits on 32-bit Windows, 16 on 64-bit.
constexpr int kAddressDigits = 2 * sizeof(void*);

// Appended to g_folder for the report's path and repeated in the closing marker line.
constexpr char kReportName[] = "ERRORLOG.TXT";
// abort() reaches the handler as this exception (Windows' code for a fatal
// application exit), so it is reported like any other failure.
constexpr DWORD kAbortCode = 0x40000015;
// Stack kept in reserve by SetThreadStackGuarantee, so a thread that overflowed its stack can
// still run the filter; it applies only to threads that call use_alternate_stack_on_this_thread.
constexpr ULONG kStackGuarantee = 64 * 1024;

// Gathered at installation; read-only afterwards.
wchar_t g_folder[MAX_PATH + 2];  // ends with a backslash
// Copied by snprintf, so longer names are cut to 255 characters.
char g_program[256];
// "unknown" when GetUserNameW fails.
char g_user[256];
char g_system[256];  // "Operating system:  ..." line

// The report is written on a thread of its own, with a fresh stack (the
// failing thread's may be exhausted); these are used by that thread only.
char g_report[96 * 1024];
// Up to 4 UTF-8 bytes per wide character of a MAX_PATH path; a string that does not fit is left
// out of the report.
char g_utf8[4 * MAX_PATH];
// Version resource of one module at a time; a module whose resource exceeds this size is reported
// with blank strings and zero versions.
unsigned char g_version[64 * 1024];
// Set by CreateThread, so the filter can tell a fault in the writer from one in another thread.
DWORD g_writer_thread = 0;

// Handed from the filter to the writer thread; it lives on the failing thread's stack while that
// thread waits. `thread` is the failing thread's id, which the minidump needs because the dump is
// written from another thread.
struct Failure {
  EXCEPTION_POINTERS* pointers;
  DWORD thread;
};

// Linear search of a short table; codes not listed get the generic name on the last line.
const char* exception_name(DWORD code) {
  struct Name {
    DWORD code;
    const char* name;
  };
  static const Name kNames[] = {
      {EXCEPTION_ACCESS_VIOLATION, "an Access Violation"},
      {EXCEPTION_STACK_OVERFLOW, "a Stack Overflow"},
      {EXCEPTION_INT_DIVIDE_BY_ZERO, "an Integer Divide by Zero"},
      {EXCEPTION_INT_OVERFLOW, "an Integer Overflow"},
      {EXCEPTION_DATATYPE_MISALIGNMENT, "a Datatype Misalignment"},
      {EXCEPTION_BREAKPOINT, "a Breakpoint"},
      {EXCEPTION_SINGLE_STEP, "a Single Step"},
      {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, "an Array Bounds Exceeded"},
      {EXCEPTION_FLT_DENORMAL_OPERAND, "a Float Denormal Operand"},
      {EXCEPTION_FLT_DIVIDE_BY_ZERO, "a Float Divide by Zero"},
      {EXCEPTION_FLT_INEXACT_RESULT, "a Float Inexact Result"},
      {EXCEPTION_FLT_INVALID_OPERATION, "a Float Invalid Operation"},
      {EXCEPTION_FLT_OVERFLOW, "a Float Overflow"},
      {EXCEPTION_FLT_STACK_CHECK, "a Float Stack Check"},
      {EXCEPTION_FLT_UNDERFLOW, "a Float Underflow"},
      {EXCEPTION_PRIV_INSTRUCTION, "a Privileged Instruction"},
      {EXCEPTION_ILLEGAL_INSTRUCTION, "an Illegal Instruction"},
      {EXCEPTION_IN_PAGE_ERROR, "an In Page Error"},
      {EXCEPTION_NONCONTINUABLE_EXCEPTION, "a Noncontinuable Exception"},
      {EXCEPTION_INVALID_DISPOSITION, "an Invalid Disposition"},
      {EXCEPTION_GUARD_PAGE, "a Guard Page"},
      {EXCEPTION_INVALID_HANDLE, "an Invalid Handle"},
      {kAbortCode, "an Abnormal Termination"},
  };
  for (const Name& n : kNames)
    if (n.code == code) return n.name;
  return "an Unknown exception type";
}

// Length -1 converts the terminator too, so g_utf8 is a terminated string; on failure nothing is
// appended.
void text_utf8(ReportText& out, const wchar_t* text) {
  if (WideCharToMultiByte(CP_UTF8, 0, text, -1, g_utf8, sizeof g_utf8, nullptr, nullptr) > 0) out.text(g_utf8);
}

// Copies memory that may be unmapped: the call fails instead of faulting.
bool read_memory(std::uintptr_t address, void* into, std::size_t size) {
  SIZE_T got = 0;
  return ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<const void*>(address), into, size, &got) &&
         got == size;
}

// Month, day and year unpadded, then hours, minutes and seconds padded to two digits.
void date_and_time(ReportText& out, const SYSTEMTIME& t) {
  out.decimal(t.wMonth);
  out.text("/");
  out.decimal(t.wDay);
  out.text("/");
  out.decimal(t.wYear);
  out.text(" ");
  out.decimal(t.wHour, 2);
  out.text(":");
  out.decimal(t.wMinute, 2);
  out.text(":");
  out.decimal(t.wSecond, 2);
}

// The shift truncates to whole mebibytes: 1,572,863 bytes prints as 1.
void megabytes(ReportText& out, DWORDLONG bytes, const char* what) {
  out.decimal(static_cast<long long>(bytes >> 20));
  out.text(" MBytes ");
  out.text(what);
  out.text(".\r\n");
}

void write_system(ReportText& out) {
  SYSTEMTIME now;
  GetLocalTime(&now);
  out.text("Error occurred at ");
  date_and_time(out, now);
  out.text(".\r\n");
  out.text(g_program);
  out.text(", run by ");
  out.text(g_user);
  out.text(".\r\n");
  out.text(g_system);
  SYSTEM_INFO system;
  GetNativeSystemInfo(&system);
  out.decimal(system.dwNumberOfProcessors);
  out.text(" processor(s), type ");
  out.decimal(system.dwProcessorType);
  out.text(".\r\n");
  MEMORYSTATUSEX memory{};
  memory.dwLength = sizeof memory;
  // If the call fails, all memory lines are left out, not printed as zeros.
  if (!GlobalMemoryStatusEx(&memory)) return;
  out.decimal(memory.dwMemoryLoad);
  out.text("% memory in use.\r\n");
  megabytes(out, memory.ullTotalPhys, "physical memory");
  megabytes(out, memory.ullAvailPhys, "physical memory free");
  megabytes(out, memory.ullTotalPageFile, "paging file");
  megabytes(out, memory.ullAvailPageFile, "paging file free");
  megabytes(out, memory.ullTotalVirtual, "user address space");
  megabytes(out, memory.ullAvailVirtual, "user address space free");
}

// The access an access violation made: the first parameter tells a write
// (1) from a read (0, or 8 for executing data), the second the address.
void write_access(ReportText& out, const EXCEPTION_RECORD& record) {
  // Any first parameter other than 1, including 8, is printed as "Read from".
  if (record.ExceptionCode != EXCEPTION_ACCESS_VIOLATION || record.NumberParameters < 2) return;
  out.text(record.ExceptionInformation[0] == 1 ? "Write to" : "Read from");
  out.text(" location ");
  out.hex(record.ExceptionInformation[1], kAddressDigits);
  out.text(" caused an access violation.\r\n");
}

// Four rows of three registers. Each value is padded to the address width, so on 32-bit the
// segment registers also print eight digits.
void write_registers(ReportText& out, const CONTEXT& c) {
  struct Reg {
    const char* label;
    DWORD64 value;
  };
#if defined(__i386__)
  const Reg lines[][3] = {{{"EDI:    0x", c.Edi}, {"  ESI: 0x", c.Esi}, {"  EAX:   0x", c.Eax}},
                          {{"EBX:    0x", c.Ebx}, {"  ECX: 0x", c.Ecx}, {"  EDX:   0x", c.Edx}},
                          {{"EIP:    0x", c.Eip}, {"  EBP: 0x", c.Ebp}, {"  SegCs: 0x", c.SegCs}},
                          {{"EFlags: 0x", c.EFlags}, {"  ESP: 0x", c.Esp}, {"  SegSs: 0x", c.SegSs}}};
#else
  const Reg lines[][3] = {{{"RDI:    0x", c.Rdi}, {"  RSI: 0x", c.Rsi}, {"  RAX:   0x", c.Rax}},
                          {{"RBX:    0x", c.Rbx}, {"  RCX: 0x", c.Rcx}, {"  RDX:   0x", c.Rdx}},
                          {{"RIP:    0x", c.Rip}, {"  RBP: 0x", c.Rbp}, {"  RSP:   0x", c.Rsp}},
                          {{"R8:     0x", c.R8}, {"  R9:  0x", c.R9}, {"  Flags: 0x", c.EFlags}}};
#endif
  out.text("\r\n\r\nContext:\r\n");
  for (const auto& line : lines) {
    for (const Reg& reg : line) {
      out.text(reg.label);
      out.hex(reg.value, kAddressDigits);
    }
    out.text("\r\n");
  }
}

#if defined(__i386__)
// These feed write_code_bytes and write_stack with the registers of the architecture being built.
std::uintptr_t instruction_pointer(const CONTEXT& c) { return c.Eip; }
std::uintptr_t stack_pointer(const CONTEXT& c) { return c.Esp; }
#else
std::uintptr_t instruction_pointer(const CONTEXT& c) { return c.Rip; }
std::uintptr_t stack_pointer(const CONTEXT& c) { return c.Rsp; }
#endif

// The checksum and time stamp that the linker wrote into the image's header
// (a module of this process has the process's own header layout).
void write_image_header(ReportText& out, std::uintptr_t base) {
  // Both headers are read through read_memory, so an unreadable base fails instead of faulting. A
  // failed read or a wrong DOS or NT signature prints zeros for both fields.
  IMAGE_DOS_HEADER dos{};
  IMAGE_NT_HEADERS nt{};
  const bool have = read_memory(base, &dos, sizeof dos) && dos.e_magic == IMAGE_DOS_SIGNATURE &&
                    read_memory(base + static_cast<std::uintptr_t>(dos.e_lfanew), &nt, sizeof nt) &&
                    nt.Signature == IMAGE_NT_SIGNATURE;
  out.text("Checksum:   0x");
  out.hex(have ? nt.OptionalHeader.CheckSum : 0, 8);
  out.text("  Time Stamp: 0x");
  out.hex(have ? nt.FileHeader.TimeDateStamp : 0, 8);
  out.text("\r\n");
}

void write_file_facts(ReportText& out, const wchar_t* path) {
  WIN32_FILE_ATTRIBUTE_DATA file{};
  const bool have = GetFileAttributesExW(path, GetFileExInfoStandard, &file) != 0;
  // Start of the line, so the size can be padded: "File Size:  " is 12 characters, plus a
  // 10-character column. A size of 4096 gets six trailing spaces.
  const std::size_t from = out.size();
  out.text("File Size:  ");
  out.decimal(have ? static_cast<long long>((static_cast<DWORDLONG>(file.nFileSizeHigh) << 32) | file.nFileSizeLow)
                   : 0);
  while (out.size() < from + 12 + 10) out.text(" ");  // "%-10d"
  out.text("  File Time:  ");
  FILETIME local;
  SYSTEMTIME t;
  // The time is left blank when the attributes are unavailable or either conversion fails.
  if (have && FileTimeToLocalFileTime(&file.ftLastWriteTime, &local) && FileTimeToSystemTime(&local, &t))
    date_and_time(out, t);
  out.text("\r\n");
}

// One string of the version resource, in its first language.
void version_string(ReportText& out, const char* label, const wchar_t* key, const WORD* language) {
  out.text(label);
  wchar_t query[96];
  void* value = nullptr;
  UINT length = 0;
  // The query path takes language[0] and language[1] as two 4-digit hex fields. Without a
  // translation, the line holds only the label.
  if (language) {
    std::swprintf(query, sizeof query / sizeof query[0], L"\\StringFileInfo\\%04x%04x\\%ls", language[0], language[1],
                  key);
    if (VerQueryValueW(g_version, query, &value, &length) && length > 0) text_utf8(out, static_cast<wchar_t*>(value));
  }
  out.text("\r\n");
}

void version_number(ReportText& out, const char* label, DWORD high, DWORD low) {
  out.text(label);
  // Each DWORD is split into two 16-bit parts: high 0x00020003 and low 0x00040005 print as
  // 2.3.4.5.
  const DWORD parts[] = {HIWORD(high), LOWORD(high), HIWORD(low), LOWORD(low)};
  for (int i = 0; i < 4; ++i) {
    if (i) out.text(".");
    out.decimal(parts[i]);
  }
  out.text("\r\n");
}

void write_version(ReportText& out, const wchar_t* path) {
  out.text("Version Information:\r\n");
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
  // No resource (size 0) or one larger than g_version leaves `have` false; the strings print blank
  // and the versions as 0.0.0.0.
  const bool have = size > 0 && size <= sizeof g_version && GetFileVersionInfoW(path, 0, size, g_version);
  const WORD* language = nullptr;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (have) {
    void* value = nullptr;
    // At least 4 bytes are needed for one language and code-page pair; only the first pair is
    // used.
    if (VerQueryValueW(g_version, L"\\VarFileInfo\\Translation", &value, &length) && length >= 4)
      language = static_cast<const WORD*>(value);
    // Fixed info shorter than VS_FIXEDFILEINFO is discarded, giving zero versions.
    if (!VerQueryValueW(g_version, L"\\", reinterpret_cast<void**>(&fixed), &length) || length < sizeof *fixed)
      fixed = nullptr;
  }
  version_string(out, "   Company:    ", L"CompanyName", language);
  version_string(out, "   Product:    ", L"ProductName", language);
  version_string(out, "   FileDesc:   ", L"FileDescription", language);
  version_number(out, "   FileVer:    ", fixed ? fixed->dwFileVersionMS : 0, fixed ? fixed->dwFileVersionLS : 0);
  version_number(out, "   ProdVer:    ", fixed ? fixed->dwProductVersionMS : 0, fixed ? fixed->dwProductVersionLS : 0);
}

void write_modules(ReportText& out) {
  // Process id 0 means the current process; if the snapshot fails, the report has no module list.
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  MODULEENTRY32W module{};
  module.dwSize = sizeof module;
  int number = 0;
  for (BOOL more = Module32FirstW(snapshot, &module); more; more = Module32NextW(snapshot, &module)) {
    out.text("Module ");
    out.decimal(++number);
    out.text("\r\n");
    text_utf8(out, module.szExePath);
    out.text("\r\nImage Base: 0x");
    out.hex(reinterpret_cast<std::uintptr_t>(module.modBaseAddr), kAddressDigits);
    out.text("  Image Size: 0x");
    out.hex(module.modBaseSize, 8);
    out.text("\r\n");
    write_image_header(out, reinterpret_cast<std::uintptr_t>(module.modBaseAddr));
    write_file_facts(out, module.szExePath);
    write_version(out, module.szExePath);
    out.text("\r\n");
  }
  CloseHandle(snapshot);
}

// The module that holds `address`, or the program when none does.
void write_module_of(ReportText& out, const void* address) {
  // With the unchanged-refcount flag, the found module is not pinned. If no module holds the
  // address, `module` stays null, and GetModuleFileNameW then names the executable.
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     static_cast<LPCWSTR>(address), &module);
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
  // n == MAX_PATH means the path was cut short, so g_program is printed instead.
  if (n > 0 && n < MAX_PATH) text_utf8(out, path);
  else out.text(g_program);
}

// CREATE_ALWAYS replaces an earlier report; a short write or a failed close counts as failure.
bool write_file(const wchar_t* path, const void* data, DWORD size) {
  const HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const bool ok = WriteFile(file, data, size, &written, nullptr) && written == size;
  return CloseHandle(file) && ok;
}

// Sections are written in report order; text beyond g_report's size is dropped by ReportText, so
// the module list at the end is the first to be lost.
void write_report(const Failure& failure) {
  const EXCEPTION_RECORD& record = *failure.pointers->ExceptionRecord;
  const CONTEXT& context = *failure.pointers->ContextRecord;
  ReportText out(g_report, sizeof g_report);
  out.text(g_program);
  out.text(" caused ");
  out.text(exception_name(record.ExceptionCode));
  out.text(" (0x");
  out.hex(record.ExceptionCode, 8);
  out.text(") \r\nin module ");
  write_module_of(out, record.ExceptionAddress);
  out.text(" at ");
  // The code segment is printed before the address in segment:offset form.
  out.hex(context.SegCs, 4);
  out.text(":");
  out.hex(reinterpret_cast<std::uintptr_t>(record.ExceptionAddress), kAddressDigits);
  out.text(".\r\n\r\n");
  out.text("Exception handler called in Default.\r\n");
  write_system(out);
  write_access(out, record);
  write_code_bytes(out, instruction_pointer(context), read_memory);
  write_registers(out, context);
  write_stack(out, stack_pointer(context), read_memory);
  out.text("\r\n");
  write_modules(out);
  out.text("\r\n===== [end of ");
  out.text(kReportName);
  out.text("] =====\r\n");

  wchar_t path[MAX_PATH + 40];
  // With an empty g_folder, the path is just the file name, relative to the working folder.
  std::swprintf(path, sizeof path / sizeof path[0], L"%ls%hs", g_folder, kReportName);
  // A failed write is only reported to an attached debugger; the minidump is still attempted
  // afterwards.
  if (!write_file(path, out.data(), static_cast<DWORD>(out.size())))
    OutputDebugStringA("Error creating exception report");
}

// The minidump, through the debug-help library of the system folder (loaded
// by full path, so no library of that name elsewhere is picked up); without
// it there is no dump, the report stays.
void write_minidump(const Failure& failure) {
  using WriteDump = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE, PMINIDUMP_EXCEPTION_INFORMATION,
                                  PMINIDUMP_USER_STREAM_INFORMATION, PMINIDUMP_CALLBACK_INFORMATION);
  wchar_t library[MAX_PATH + 20];
  // Returns the length written; 0 is failure, and MAX_PATH or more means the folder did not fit.
  const UINT n = GetSystemDirectoryW(library, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return;
  // The file name is appended at the terminator; the extra 20 characters leave room for it.
  std::swprintf(library + n, 20, L"\\dbghelp.dll");
  const HMODULE help = LoadLibraryW(library);
  if (!help) return;
  const auto write_dump = reinterpret_cast<WriteDump>(reinterpret_cast<void*>(GetProcAddress(help, "MiniDumpWriteDump")));
  if (!write_dump) return;
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  // The counter is multiplied as unsigned 64-bit with wraparound, and the upper 32 bits are XORed
  // with the process id. This makes two crashes unlikely to share a file name; if they do,
  // CREATE_ALWAYS overwrites the older dump.
  const unsigned number =
      static_cast<unsigned>((counter.QuadPart * 0x9E3779B97F4A7C15ull) >> 32) ^ GetCurrentProcessId();
  wchar_t path[MAX_PATH + 40];
  std::swprintf(path, sizeof path / sizeof path[0], L"%lsCRASH_%u.dmp", g_folder, number);
  const HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  OutputDebugStringA("writing minidump");
  // FALSE says the exception pointers belong to this process.
  MINIDUMP_EXCEPTION_INFORMATION exception{failure.thread, failure.pointers, FALSE};
  write_dump(GetCurrentProcess(), GetCurrentProcessId(), file, MiniDumpNormal, &exception, nullptr, nullptr);
  CloseHandle(file);
}

// `parameter` points at the Failure on the failing thread's stack, which stays valid while that
// thread waits.
MQ_ENTERED_BY_WINDOWS DWORD WINAPI write_report_and_dump(void* parameter) {
  const Failure& failure = *static_cast<const Failure*>(parameter);
  write_report(failure);
  write_minidump(failure);
  return 0;
}

MQ_ENTERED_BY_WINDOWS LONG WINAPI on_unhandled_exception(EXCEPTION_POINTERS* pointers) {
  // InterlockedExchange returns the previous value, so only the first caller sees 0 and goes on.
  static volatile LONG entered = 0;
  if (InterlockedExchange(&entered, 1) != 0) {
    // The writer failed itself: the failing thread goes on without it.
    if (GetCurrentThreadId() == g_writer_thread) ExitThread(1);
    // Another thread failed at the same time: the first report ends the process.
    Sleep(INFINITE);
  }
  Failure failure{pointers, GetCurrentThreadId()};
  // The 1 MB stack is fresh, unlike the failing thread's, which may be exhausted; the new thread's
  // id is stored in g_writer_thread.
  const HANDLE writer = CreateThread(nullptr, 1 << 20, write_report_and_dump, &failure, 0, &g_writer_thread);
  if (writer) {
    // Waits at most 60000 ms; after that the filter returns and the process ends even if the
    // writer is still running.
    WaitForSingleObject(writer, 60000);
    CloseHandle(writer);
  } else {
    // Without a thread, the report is written on the failing thread's own stack.
    write_report_and_dump(&failure);
  }
  OutputDebugStringA("raising exception");
  // Ends the process with the exception code as its exit code, without the
  // system's error dialog, which would hold a chess interface's engine.
  return EXCEPTION_EXECUTE_HANDLER;
}

// Turns SIGABRT into a noncontinuable exception with kAbortCode, which reaches
// on_unhandled_exception like any other failure.
MQ_ENTERED_BY_WINDOWS void on_abort(int) { RaiseException(kAbortCode, EXCEPTION_NONCONTINUABLE, 0, nullptr); }

// Leaves an empty string when the conversion fails, for example when the text is too long for
// `size`.
void copy_utf8(char* into, int size, const wchar_t* text) {
  if (WideCharToMultiByte(CP_UTF8, 0, text, -1, into, size, nullptr, nullptr) <= 0) into[0] = '\0';
}

// Every non-workstation product is named "Windows Server". Windows 10 and 11 both report major
// version 10, so builds from 22000 on are named Windows 11. Major 6 minors 0 to 3 index kSix;
// anything else is plain "Windows".
const char* windows_name(const RTL_OSVERSIONINFOW& v, bool server) {
  if (server) return "Windows Server";
  if (v.dwMajorVersion == 10) return v.dwBuildNumber >= 22000 ? "Windows 11" : "Windows 10";
  if (v.dwMajorVersion == 6) {
    static const char* const kSix[] = {"Windows Vista", "Windows 7", "Windows 8", "Windows 8.1"};
    if (v.dwMinorVersion < 4) return kSix[v.dwMinorVersion];
  }
  if (v.dwMajorVersion == 5) return v.dwMinorVersion == 0 ? "Windows 2000" : "Windows XP";
  return "Windows";
}

// The version as the system itself has it (the documented call answers what
// the program's manifest allows it to know).
void describe_system() {
  using GetVersion = LONG(WINAPI*)(RTL_OSVERSIONINFOEXW*);
  RTL_OSVERSIONINFOEXW v{};
  v.dwOSVersionInfoSize = sizeof v;
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  const auto get_version =
      ntdll ? reinterpret_cast<GetVersion>(reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion"))) : nullptr;
  // RtlGetVersion returns 0 on success; without ntdll, the function or success, the line says
  // unknown.
  if (!get_version || get_version(&v) != 0) {
    std::snprintf(g_system, sizeof g_system, "Operating system:  Windows (unknown).\r\n");
    return;
  }
  // The extended struct starts with the base struct's fields, so it is passed as one to
  // windows_name.
  std::snprintf(g_system, sizeof g_system, "Operating system:  %s (%lu.%lu.%lu).\r\n",
                windows_name(*reinterpret_cast<RTL_OSVERSIONINFOW*>(&v), v.wProductType != VER_NT_WORKSTATION),
                v.dwMajorVersion, v.dwMinorVersion, v.dwBuildNumber);
}

// A file can be made in the folder: the only sure test of write access on
// Windows, where folder attributes do not tell.
bool can_write_in(const wchar_t* folder) {
  wchar_t name[MAX_PATH];
  // With 0 as the unique number, GetTempFileNameW creates the file itself, which is the actual
  // write test; the file is deleted right away.
  if (GetTempFileNameW(folder, L"mqc", 0, name) == 0) return false;
  DeleteFileW(name);
  return true;
}

// The report's folder, ending with a backslash: `folder`, else the
// program's, else (an installed program's folder is not the user's to
// write) the working folder.
void choose_folder(const std::string& folder) {
  g_folder[0] = L'\0';
  if (!folder.empty()) {
    // A caller's folder is used as given and is not tested for write access.
    MultiByteToWideChar(CP_UTF8, 0, folder.c_str(), -1, g_folder, MAX_PATH);
  } else {
    const DWORD n = GetModuleFileNameW(nullptr, g_folder, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) g_folder[0] = L'\0';
    // Cuts the executable's name, leaving its folder.
    if (wchar_t* last = std::wcsrchr(g_folder, L'\\')) *last = L'\0';
    // An unwritable program folder is replaced by the working folder; if that path does not fit,
    // the folder is emptied and files go to the relative working folder.
    if (g_folder[0] && !can_write_in(g_folder) && GetCurrentDirectoryW(MAX_PATH, g_folder) >= MAX_PATH)
      g_folder[0] = L'\0';
  }
  const std::size_t length = std::wcslen(g_folder);
  // Adds a backslash unless the folder already ends with a separator; an empty folder stays empty.
  if (length > 0 && g_folder[length - 1] != L'\\' && g_folder[length - 1] != L'/') std::wcscat(g_folder, L"\\");
}

}  // namespace

// Every global the failure path reads is filled in before the filter is installed, so a fault
// after installation finds them ready.
void install_crash_handler(const std::string& program_name, const std::string& folder) {
  choose_folder(folder);
  std::snprintf(g_program, sizeof g_program, "%s", program_name.c_str());
  wchar_t user[256];
  DWORD size = 256;
  if (GetUserNameW(user, &size)) copy_utf8(g_user, sizeof g_user, user);
  else std::snprintf(g_user, sizeof g_user, "unknown");
  describe_system();
  // Covers only the calling thread; other threads must call use_alternate_stack_on_this_thread
  // themselves.
  use_alternate_stack_on_this_thread();
  SetUnhandledExceptionFilter(on_unhandled_exception);
  std::signal(SIGABRT, on_abort);
}

void use_alternate_stack_on_this_thread() {
  // In and out: SetThreadStackGuarantee writes the previous guarantee back into `size`.
  ULONG size = kStackGuarantee;
  SetThreadStackGuarantee(&size);
}

// The write through a null volatile pointer faults; abort() follows in case it does not.
void fault_for_test() {
  volatile int* volatile nowhere = nullptr;
  *nowhere = 1;
  std::abort();
}

}  // namespace mq::platform
