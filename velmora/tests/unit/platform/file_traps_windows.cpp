#include "file_traps.h"

#include <windows.h>

namespace velmora::testing {

FileSizeLimit::FileSizeLimit(uint64_t) {}
FileSizeLimit::~FileSizeLimit() = default;

// The read-only attribute: the file can be neither opened for writing nor
// replaced by a rename.
UnwritableFile::UnwritableFile(std::string path) : path_(std::move(path)) {
  const DWORD attributes = GetFileAttributesA(path_.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(path_.c_str(), attributes | FILE_ATTRIBUTE_READONLY);
}

UnwritableFile::~UnwritableFile() {
  const DWORD attributes = GetFileAttributesA(path_.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(path_.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
}

bool make_named_pipe(const std::string&) { return false; }

int permission_bits(const std::string&) { return -1; }

bool set_permission_bits(const std::string&, int) { return false; }

}  // namespace velmora::testing
