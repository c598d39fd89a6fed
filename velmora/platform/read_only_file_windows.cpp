#include "platform/read_only_file.h"

#include <windows.h>

namespace velmora {
namespace {

HANDLE handle_of(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

constexpr DWORD kLargestRead = 1u << 30;

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    status_ = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Status::kMissing : Status::kFailed;
    return;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    status_ = Status::kNotRegular;
    return;
  }
  // Others may go on reading, writing and renaming over the file meanwhile,
  // as they may on other systems: a book is replaced while it is read.
  const HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return;
  LARGE_INTEGER size{};
  // Names such as "CON" or "NUL" open a device, not a file on a disk.
  if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileSizeEx(handle, &size)) {
    CloseHandle(handle);
    status_ = Status::kNotRegular;
    return;
  }
  handle_ = reinterpret_cast<std::intptr_t>(handle);
  size_ = static_cast<uint64_t>(size.QuadPart);
  status_ = Status::kOpen;
}

void ReadOnlyFile::Close() {
  if (handle_ != -1) CloseHandle(handle_of(handle_));
  handle_ = -1;
}

long long ReadOnlyFile::ReadAt(void* buffer, std::size_t size, uint64_t offset) const {
  if (handle_ == -1) return -1;
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD got = 0;
  const DWORD wanted = size < kLargestRead ? static_cast<DWORD>(size) : kLargestRead;
  if (ReadFile(handle_of(handle_), buffer, wanted, &got, &at)) return got;
  return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}

long long ReadOnlyFile::Read(void* buffer, std::size_t size) {
  if (handle_ == -1) return -1;
  DWORD got = 0;
  const DWORD wanted = size < kLargestRead ? static_cast<DWORD>(size) : kLargestRead;
  if (ReadFile(handle_of(handle_), buffer, wanted, &got, nullptr)) return got;
  return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}

}  // namespace velmora
