/*
 * Measures an open stdio file with fstat on its descriptor, rejecting anything but a regular file
 * and treating a negative size as 0.
 */
#include <sys/stat.h>

#include "platform/binary_file.h"

namespace quendrel {

bool regular_file_size(std::FILE* file, std::uint64_t& size) {
    struct stat status {};
    if (fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    size = status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
    return true;
}

}  // namespace quendrel
