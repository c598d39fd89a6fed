#pragma once
// A regular file opened for reading only, in binary: a book the user
// protected still plays, and a pipe or device under the name is refused
// rather than read (it could block for ever).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

class ReadOnlyFile {
 public:
  enum class Status { kOpen, kMissing, kNotRegular, kFailed };

  // Opens the file; check status(). On kFailed, last_system_error() says why.
  explicit ReadOnlyFile(const std::string& path);
  ReadOnlyFile(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile& operator=(ReadOnlyFile&&) = delete;
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ~ReadOnlyFile();

  Status status() const { return status_; }
  bool is_open() const { return status_ == Status::kOpen; }
  uint64_t size() const { return size_; }

  // Reads up to `size` bytes at `offset`: the count read, 0 at the end of the
  // file, -1 on an error (last_system_error() says which).
  long long ReadAt(void* buffer, std::size_t size, uint64_t offset) const;
  // The same from where the previous Read stopped.
  long long Read(void* buffer, std::size_t size);
  // Closes the file early: some systems refuse to replace a file still open.
  void Close();

 private:
  std::intptr_t handle_ = -1;  // a descriptor or a system handle; -1 for none
  Status status_ = Status::kFailed;
  uint64_t size_ = 0;
};

// The whole content of a regular file; nothing when it cannot be read to its end.
std::optional<std::string> read_whole_file(const std::string& path);

}  // namespace velmora
