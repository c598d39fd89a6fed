#pragma once
// Files that make a write fail, and names that are no regular file: the
// traps the file tests set, each as the system allows it.
#include <cstdint>
#include <string>

namespace velmora::testing {

// While alive, files of this process cannot grow past `bytes`: writes fail,
// even for the superuser. Where the system has no such limit it changes
// nothing, and the tests that rely on it are not run there.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(uint64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  uint64_t saved_current_ = 0;
  uint64_t saved_maximum_ = 0;
  void* saved_signal_ = nullptr;
};

// Makes a file impossible to open for writing or replace, even for the
// superuser where the file system allows that.
class UnwritableFile {
 public:
  explicit UnwritableFile(std::string path);
  ~UnwritableFile();
  UnwritableFile(const UnwritableFile&) = delete;
  UnwritableFile& operator=(const UnwritableFile&) = delete;

 private:
  std::string path_;
  bool immutable_ = false;
};

// A named pipe under `path`; false where the system cannot make one there.
bool make_named_pipe(const std::string& path);

// The file's permission bits, and setting them; -1 and false where the
// system has none.
int permission_bits(const std::string& path);
bool set_permission_bits(const std::string& path, int bits);

}  // namespace velmora::testing
