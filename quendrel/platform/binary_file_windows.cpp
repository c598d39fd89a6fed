#include <sys/stat.h>

#include "platform/binary_file.h"

namespace quendrel {

bool regular_file_size(std::FILE* file, std::uint64_t& size) {
    // The 64-bit status: the plain one holds sizes up to 2 GB only.
    struct _stat64 status {};
    if (_fstat64(_fileno(file), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) return false;
    size = status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
    return true;
}

}  // namespace quendrel
