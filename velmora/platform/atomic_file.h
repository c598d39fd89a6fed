#pragma once
// Replacing a file whole without ever leaving it half written: the new content
// goes to a fresh temporary file beside it, is flushed to disk and renamed over
// the old one. Until Commit succeeds the old file is untouched.
#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora {

class AtomicFileWriter {
 public:
  // Creates the temporary file; check ok(). A symbolic link at `path` is
  // followed where the system has them, so the file it points to is replaced
  // and the link stays.
  explicit AtomicFileWriter(const std::string& path);
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  // Removes the temporary file when Commit did not happen or failed.
  ~AtomicFileWriter();

  bool ok() const { return handle_ != -1 && error_.empty(); }
  bool Write(const void* data, std::size_t size);
  bool Write(const std::string& text) { return Write(text.data(), text.size()); }
  // Keeps the old file's permissions, flushes, and renames into place.
  bool Commit();
  // What went wrong, as the system words it; empty while all is well.
  const std::string& error() const { return error_; }

 private:
  bool Fail(const char* step);

  std::string target_;
  std::string temporary_;
  std::intptr_t handle_ = -1;  // a descriptor or a system handle; -1 for none
  bool committed_ = false;
  std::string error_;
};

// Writes `content` as the whole new file. False, with `path` untouched and the
// reason in `error`, when any step fails.
bool replace_file_atomically(const std::string& path, const std::string& content, std::string& error);

// The user has marked the file read-only (on POSIX: no write permission bit
// at all, checked on the bits because the superuser's access() always grants
// writing).
bool is_marked_read_only(const std::string& path);

}  // namespace velmora
