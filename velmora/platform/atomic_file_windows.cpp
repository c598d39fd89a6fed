/*
 * Windows side of AtomicFileWriter. The constructor creates a new temporary file beside the target
 * with CREATE_NEW, and Write appends to it in pieces. Commit flushes, closes and moves the file
 * over the target with MoveFileExA. The handle is kept in the integer field, with -1 for none, and
 * Fail keeps the first error in the system's words.
 */
#include "platform/atomic_file.h"

#include <windows.h>

#include <atomic>

#include "platform/system_error.h"

namespace velmora {
namespace {

HANDLE handle_of(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// A name that no other writer, in this process or another, picks at the same time.
std::string temporary_name(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".tmp" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(counter++);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path) : target_(path) {
  for (int attempt = 0; attempt < 100 && handle_ == -1; ++attempt) {
    temporary_ = temporary_name(target_);
    const HANDLE handle =
        CreateFileA(temporary_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      handle_ = reinterpret_cast<std::intptr_t>(handle);
    } else if (GetLastError() != ERROR_FILE_EXISTS) {
      break;
    }
  }
  if (handle_ == -1) {
    Fail("cannot create a temporary file");
    // Cleared so that the destructor deletes no file this writer did not create.
    temporary_.clear();
  }
}

AtomicFileWriter::~AtomicFileWriter() {
  if (handle_ != -1) CloseHandle(handle_of(handle_));
  if (!committed_ && !temporary_.empty()) DeleteFileA(temporary_.c_str());
}

bool AtomicFileWriter::Fail(const char* step) {
  if (error_.empty()) error_ = std::string(step) + ": " + last_system_error();
  return false;
}

bool AtomicFileWriter::Write(const void* data, std::size_t size) {
  if (!ok()) return false;
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    // WriteFile takes a 32-bit count, so a 3 GiB buffer goes out as three pieces of 1 GiB each.
    const DWORD chunk = size < (1u << 30) ? static_cast<DWORD>(size) : (1u << 30);
    DWORD written = 0;
    if (!WriteFile(handle_of(handle_), bytes, chunk, &written, nullptr)) return Fail("write failed");
    bytes += written;
    size -= written;
  }
  return true;
}

bool AtomicFileWriter::Commit() {
  if (!ok()) return false;
  const HANDLE handle = handle_of(handle_);
  if (!FlushFileBuffers(handle)) return Fail("cannot flush to disk");
  // Cleared before CloseHandle, so the destructor never closes this handle a second time.
  handle_ = -1;
  if (!CloseHandle(handle)) return Fail("cannot close");
  // Write-through: the call returns once the new name is on the disk.
  if (!MoveFileExA(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return Fail("cannot rename into place");
  }
  committed_ = true;
  return true;
}

bool is_marked_read_only(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // Only the read-only attribute counts; a missing file is not read-only.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

}  // namespace velmora
