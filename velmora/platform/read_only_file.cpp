/*
 * Parts of ReadOnlyFile common to every system: moving, destruction, and read_whole_file, which
 * appends 64 KiB chunks until Read reports the end of the file.
 */
#include "platform/read_only_file.h"

namespace velmora {

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : handle_(other.handle_), status_(other.status_), size_(other.size_) {
  // With -1 left behind, the moved-from object's destructor closes nothing.
  other.handle_ = -1;
}

ReadOnlyFile::~ReadOnlyFile() { Close(); }

std::optional<std::string> read_whole_file(const std::string& path) {
  ReadOnlyFile file(path);
  if (!file.is_open()) return std::nullopt;
  std::string content;
  char buffer[65536];
  for (;;) {
    const long long got = file.Read(buffer, sizeof buffer);
    if (got == 0) return content;
    if (got < 0) return std::nullopt;
    content.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace velmora
