/*
 * Writes a crash report when one of five fatal signals arrives, then lets the signal end the
 * process as it would have. install_crash_handler gathers every text that needs allocation into
 * fixed global buffers, registers the alternate stack and installs on_fatal_signal. Inside the
 * handler, write_report assembles the report in g_report from those buffers plus the signal, the
 * time, the registers, the code bytes and the stack, and writes it with open and write.
 */
#include "platform/crash_report.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/sysinfo.h>
#include <sys/uio.h>
#include <sys/utsname.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <thread>

#include "platform/report_memory.h"
#include "platform/report_text.h"

namespace mq::platform {

namespace {

constexpr char kReportName[] = "ERRORLOG.TXT";
// Each of these gets the same handler; any other signal keeps its disposition.
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Gathered at installation; read-only afterwards.
char g_report_path[4096];
char g_program[256];
char g_module_name[4096];
char g_system_lines[2048];  // user, system, processor, memory: preformatted
char g_module_lines[16384];  // the loaded modules, preformatted
long g_utc_offset = 0;       // local time minus UTC, seconds

// The report is built here, so the handler allocates nothing and puts nothing large on its
// alternate stack.
char g_report[64 * 1024];

// Returned as this very pointer, so write_access can recognise an access violation by comparing
// addresses.
constexpr const char* kAccessViolation = "an Access Violation";

const char* exception_name(int sig, const siginfo_t* info, const ucontext_t* context) {
  switch (sig) {
    case SIGSEGV: {
#if defined(__x86_64__)
      // A fault within a few pages below the stack pointer is the stack running out.
      const auto sp = static_cast<std::uintptr_t>(context->uc_mcontext.gregs[REG_RSP]);
      const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
      // Only a kernel-raised fault (si_code > 0) carries an address; any faulting address within
      // 64 KiB on either side of the stack pointer counts as the stack running out.
      if (info->si_code > 0 && at + 65536 >= sp && at <= sp + 65536) return "a Stack Overflow";
#else
      (void)context;
#endif
      return kAccessViolation;
    }
    case SIGBUS: return "a Datatype Misalignment";
    // Every other arithmetic code, such as a float overflow, is named an invalid operation.
    case SIGFPE: return info->si_code == FPE_INTDIV ? "an Integer Divide by Zero" : "a Float Invalid Operation";
    case SIGILL: return "an Illegal Instruction";
    case SIGABRT: return "an Abnormal Termination";
    default: return "an Unknown exception type";
  }
}

// The faulting access, when the kernel raised the signal (one sent by a
// process carries no address). The page-fault error code that x86-64 passes
// with the context tells a write (bit 1) from a read or an instruction fetch.
void write_access(ReportText& out, int sig, const siginfo_t* info, const ucontext_t* context) {
  if (sig != SIGSEGV || info->si_code <= 0) return;
  // A fault classed as a stack overflow gets no access line.
  if (exception_name(sig, info, context) != kAccessViolation) return;
#if defined(__x86_64__)
  const bool write = (context->uc_mcontext.gregs[REG_ERR] & 2) != 0;
  out.text(write ? "Write to" : "Read from");
  out.text(" location ");
  out.hex(reinterpret_cast<std::uintptr_t>(info->si_addr), 16);
  out.text(" caused an access violation.\r\n");
#endif
}

// Copies memory that may be unmapped: the kernel answers with an error
// instead of a second fault.
bool read_memory(std::uintptr_t address, void* into, std::size_t size) {
  iovec local{into, size};
  iovec remote{reinterpret_cast<void*>(address), size};
  // Only a complete copy counts; a partial read returns false.
  return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(size);
}

// Civil date from days since 1970-01-01 (no library call in the handler).
void civil_date(long long days, int& year, int& month, int& day) {
  // Shifts the epoch so years start in March, which puts the leap day last. With days 0, doe is
  // 135080, doy 306 and mp 10, giving day 1, month 1 and year 369 + 1600 + 1 = 1970.
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long doe = days - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

void write_time(ReportText& out) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  // The offset was taken at installation, so a change of daylight time since then is not
  // reflected.
  const long long local = now.tv_sec + g_utc_offset;
  int year, month, day;
  // Rounds toward minus infinity so times before 1970 still fall on the right day; the next line
  // does the same for the time of day.
  civil_date(local >= 0 ? local / 86400 : (local - 86399) / 86400, year, month, day);
  const long long seconds = ((local % 86400) + 86400) % 86400;
  // Written as month/day/year, then hours, minutes and seconds.
  out.decimal(month);
  out.text("/");
  out.decimal(day);
  out.text("/");
  out.decimal(year);
  out.text(" ");
  out.decimal(seconds / 3600, 2);
  out.text(":");
  out.decimal(seconds / 60 % 60, 2);
  out.text(":");
  out.decimal(seconds % 60, 2);
}

void write_registers(ReportText& out, const ucontext_t* context, std::uintptr_t& pc, std::uintptr_t& sp) {
  // Left at zero off x86-64, so write_stack gets a zero stack pointer there.
  pc = sp = 0;
#if defined(__x86_64__)
  const greg_t* r = context->uc_mcontext.gregs;
  pc = static_cast<std::uintptr_t>(r[REG_RIP]);
  sp = static_cast<std::uintptr_t>(r[REG_RSP]);
  struct Reg {
    const char* label;
    int index;
  };
  // Four lines of three registers each, printed in this order.
  const Reg lines[][3] = {{{"RDI:    0x", REG_RDI}, {"  RSI: 0x", REG_RSI}, {"  RAX:   0x", REG_RAX}},
                          {{"RBX:    0x", REG_RBX}, {"  RCX: 0x", REG_RCX}, {"  RDX:   0x", REG_RDX}},
                          {{"RIP:    0x", REG_RIP}, {"  RBP: 0x", REG_RBP}, {"  RSP:   0x", REG_RSP}},
                          {{"R8:     0x", REG_R8}, {"  R9:  0x", REG_R9}, {"  Flags: 0x", REG_EFL}}};
  for (const auto& line : lines) {
    for (const Reg& reg : line) {
      out.text(reg.label);
      out.hex(static_cast<unsigned long long>(r[reg.index]), 16);
    }
    out.text("\r\n");
  }
#else
  (void)context;
  out.text("(registers not recorded on this processor)\r\n");
#endif
}

void write_report(int sig, siginfo_t* info, void* raw_context) {
  const auto* context = static_cast<const ucontext_t*>(raw_context);
  ReportText out(g_report, sizeof g_report);
  std::uintptr_t pc = 0, sp = 0;
#if defined(__x86_64__)
  // Needed before write_registers sets it, for the header line and the code bytes.
  pc = static_cast<std::uintptr_t>(context->uc_mcontext.gregs[REG_RIP]);
#endif
  out.text(g_program);
  out.text(" caused ");
  out.text(exception_name(sig, info, context));
  out.text(" (0x");
  out.hex(static_cast<unsigned>(sig), 8);
  out.text(") \r\nin module ");
  out.text(g_module_name);
  out.text(" at 0000:");
  out.hex(pc, 16);
  out.text(".\r\n\r\n");
  out.text("Exception handler called in Default.\r\n");
  // A signal sent with kill or raise, abort() included, has si_code at or below zero and carries
  // the sender's pid instead of a fault address.
  if (info->si_code <= 0) {
    out.text("Signal sent by process ");
    out.decimal(info->si_pid);
    out.text(".\r\n");
  }
  out.text("Error occurred at ");
  write_time(out);
  out.text(".\r\n");
  out.text(g_system_lines);
  write_access(out, sig, info, context);
  write_code_bytes(out, pc, read_memory);
  out.text("\r\n\r\nContext:\r\n");
  write_registers(out, context, pc, sp);
  write_stack(out, sp, read_memory);
  out.text("\r\n");
  out.text(g_module_lines);
  out.text("\r\nMinidump: none on this system; the core dump that follows (when the core size limit allows one) "
           "takes its place.\r\n");
  out.text("\r\n===== [end of ");
  out.text(kReportName);
  out.text("] =====\r\n");

  // O_TRUNC: each crash replaces the previous report.
  const int fd = open(g_report_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool written = fd >= 0;
  // write may store less than asked; the loop resumes at the offset until everything is written, a
  // call fails or a call returns zero.
  for (std::size_t done = 0; written && done < out.size();) {
    const ssize_t w = write(fd, out.data() + done, out.size() - done);
    if (w <= 0) written = false;
    else done += static_cast<std::size_t>(w);
  }
  if (fd >= 0) close(fd);
  if (!written) {
    static const char kFailed[] = "Error creating exception report\n";
    (void)!write(STDERR_FILENO, kFailed, sizeof kFailed - 1);
  }
}

void on_fatal_signal(int sig, siginfo_t* info, void* context) {
  const int saved_errno = errno;
  write_report(sig, info, context);
  // The default action and the signal again: the process ends by it.
  struct sigaction dfl {};
  // The signal stays blocked while its own handler runs, so the raised one waits until the handler
  // returns and is then delivered with the default action; the exit status and any core dump match
  // a run without the handler.
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  errno = saved_errno;
  raise(sig);
}

void copy_text(char* into, std::size_t size, const std::string& text) {
  // Text that does not fit is cut, always leaving a terminator.
  std::snprintf(into, size, "%s", text.c_str());
}

std::string executable_path() {
  char path[4096];
  // readlink adds no terminator, so its returned length builds the string; a failure gives an
  // empty path, and installation then uses the program name.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

// The processor type as the number Windows reports for the same processor
// (8664 for x86-64, 386 for 32-bit x86), 0 for others.
int processor_type() {
#if defined(__x86_64__)
  return 8664;
#elif defined(__i386__)
  return 386;
#else
  return 0;
#endif
}

std::string system_lines(const std::string& program) {
  std::string lines;
  char line[512];
  const passwd* user = getpwuid(getuid());
  // Falls back to $USER when there is no password entry, then to "unknown".
  const char* user_name = user ? user->pw_name : std::getenv("USER");
  std::snprintf(line, sizeof line, "%s, run by %s.\r\n", program.c_str(), user_name ? user_name : "unknown");
  lines += line;
  utsname uts{};
  if (uname(&uts) == 0) {
    std::snprintf(line, sizeof line, "Operating system:  %s (%s).\r\n", uts.sysname, uts.release);
    lines += line;
  }
  std::snprintf(line, sizeof line, "%u processor(s), type %d.\r\n", std::thread::hardware_concurrency(),
                processor_type());
  lines += line;
  struct sysinfo si {};
  if (sysinfo(&si) == 0) {
    const double unit = static_cast<double>(si.mem_unit) / (1024 * 1024);
    // Integer percentage: 8000 units total and 2000 free give 100 - 25 = 75%. The unit converts
    // mem_unit bytes to megabytes.
    const int in_use = si.totalram ? static_cast<int>(100 - 100 * si.freeram / si.totalram) : 0;
    std::snprintf(line, sizeof line,
                  "%d%% memory in use.\r\n%d MBytes physical memory.\r\n%d MBytes physical memory free.\r\n"
                  "%d MBytes paging file.\r\n%d MBytes paging file free.\r\n",
                  in_use, static_cast<int>(si.totalram * unit), static_cast<int>(si.freeram * unit),
                  static_cast<int>(si.totalswap * unit), static_cast<int>(si.freeswap * unit));
    lines += line;
  }
  return lines;
}

// The mapped files of the process, one entry per file, from /proc/self/maps.
std::string module_lines() {
  std::ifstream maps("/proc/self/maps");
  std::string lines, entry, last;
  int number = 0;
  while (std::getline(maps, entry)) {
    const std::size_t slash = entry.find('/');
    // Lines without a path, such as anonymous memory or the stack, are skipped.
    if (slash == std::string::npos) continue;
    const std::string path = entry.substr(slash);
    // Only consecutive repeats merge, so a file is listed with the start and size of the first
    // mapping in its run.
    if (path == last) continue;
    last = path;
    unsigned long long start = 0, end = 0;
    std::sscanf(entry.c_str(), "%llx-%llx", &start, &end);
    char line[5000];
    std::snprintf(line, sizeof line, "Module %d\r\n%s\r\nImage Base: 0x%016llx  Image Size: 0x%08llx\r\n\r\n", ++number,
                  path.c_str(), start, end - start);
    // Stops at the first entry that would no longer fit with its terminator, so the copy at
    // installation never cuts an entry in the middle.
    if (lines.size() + std::strlen(line) + 1 >= sizeof g_module_lines) break;
    lines += line;
  }
  return lines;
}

}  // namespace

void install_crash_handler(const std::string& program_name, const std::string& folder) {
  const std::string exe = executable_path();
  std::string directory = folder;
  // An explicit folder is used as given.
  if (directory.empty()) {
    const std::size_t slash = exe.rfind('/');
    directory = slash == std::string::npos ? "." : exe.substr(0, slash);
    // An installed program's folder is not the user's to write: the report
    // would be lost. The working folder is (see settle_working_folder).
    char cwd[4096];
    // When the executable's folder is not writable, the working folder is used; if getcwd fails,
    // the executable's folder stays.
    if (access(directory.c_str(), W_OK) != 0 && getcwd(cwd, sizeof cwd)) directory = cwd;
  }
  copy_text(g_report_path, sizeof g_report_path, directory + "/" + kReportName);
  copy_text(g_program, sizeof g_program, program_name);
  copy_text(g_module_name, sizeof g_module_name, exe.empty() ? program_name : exe);
  copy_text(g_system_lines, sizeof g_system_lines, system_lines(program_name));
  copy_text(g_module_lines, sizeof g_module_lines, module_lines());
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff is the local offset east of UTC in seconds, so write_time can convert without
  // calling localtime in the handler.
  g_utc_offset = local.tm_gmtoff;

  // Registered before the handler, so SA_ONSTACK has a stack from the first signal on.
  use_alternate_stack_on_this_thread();
  struct sigaction action {};
  action.sa_sigaction = on_fatal_signal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  // With an empty sa_mask, other signals may interrupt the handler; only the signal being handled
  // stays blocked.
  for (int sig : kSignals) sigaction(sig, &action, nullptr);
}

namespace {

// Allocated separately for each thread that asks.
constexpr std::size_t kThreadAltStackSize = 64 * 1024;

// Unregisters the stack before freeing it, so no late signal lands on freed
// memory while the thread exits.
struct ThreadAltStack {
  std::unique_ptr<char[]> memory;
  ~ThreadAltStack() {
    // A failed registration left nothing to unregister.
    if (!memory) return;
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
  }
};

}  // namespace

void use_alternate_stack_on_this_thread() {
  thread_local ThreadAltStack stack;
  // A second call on the same thread does nothing.
  if (stack.memory) return;
  stack.memory = std::make_unique<char[]>(kThreadAltStackSize);
  stack_t alt{};
  alt.ss_sp = stack.memory.get();
  alt.ss_size = kThreadAltStackSize;
  // On failure the memory is released, so the thread runs without an alternate stack and a later
  // call tries again.
  if (sigaltstack(&alt, nullptr) != 0) stack.memory.reset();
}

// Not instrumented: the sanitizers would report the store themselves instead
// of letting the fault reach the handler.
__attribute__((no_sanitize("address", "undefined"))) void fault_for_test() {
  // The volatile pointer keeps the store from being removed; abort() follows in case the write
  // does not fault, and that is then reported as SIGABRT.
  volatile int* volatile nowhere = nullptr;
  *nowhere = 1;
  std::abort();
}

}  // namespace mq::platform
