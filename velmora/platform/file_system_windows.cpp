/*
 * Windows file-system helpers. The existence and folder checks read attributes, and same_file
 * compares the volume serial and file index taken from an opened handle. create_unique_file tries
 * names built from the prefix, the process id and a counter.
 */
#include "platform/file_system.h"

#include <windows.h>

#include <atomic>

namespace velmora {
namespace {

// The volume and index that identify a file whatever name leads to it.
bool identity_of(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
  // Backup semantics let a folder be opened too; no access right is needed.
  const HANDLE handle = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  // The handle is closed whether or not the information could be read.
  const bool known = GetFileInformationByHandle(handle, &info) != 0;
  CloseHandle(handle);
  return known;
}

}  // namespace

bool file_exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool make_folder(const std::string& path) {
  if (CreateDirectoryA(path.c_str(), nullptr)) return true;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // A failed CreateDirectoryA still succeeds when a folder is already there; a plain file of that
  // name gives false.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool same_file(const std::string& a, const std::string& b) {
  if (a == b) return true;
  BY_HANDLE_FILE_INFORMATION first{}, second{};
  return identity_of(a, first) && identity_of(b, second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber && first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

std::string create_unique_file(const std::string& prefix) {
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name =
        prefix + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(counter++);
    const HANDLE handle =
        CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CREATE_NEW fails on any existing name, so the file returned is a new one, closed while still
    // empty.
    if (handle != INVALID_HANDLE_VALUE) {
      CloseHandle(handle);
      return name;
    }
    // Only a taken name leads to another try; any other error gives an empty name at once, as do
    // 100 taken names.
    if (GetLastError() != ERROR_FILE_EXISTS) break;
  }
  return {};
}

bool remove_file(const std::string& path) { return DeleteFileA(path.c_str()) != 0; }

}  // namespace velmora
