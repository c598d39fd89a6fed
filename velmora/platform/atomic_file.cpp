/*
 * Wraps AtomicFileWriter in one call: write everything, commit, return the first error.
 */
#include "platform/atomic_file.h"

namespace velmora {

bool replace_file_atomically(const std::string& path, const std::string& content, std::string& error) {
  AtomicFileWriter writer(path);
  // Commit runs only when Write succeeded.
  const bool done = writer.Write(content) && writer.Commit();
  error = writer.error();
  return done;
}

}  // namespace velmora
