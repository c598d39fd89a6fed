#include <sys/stat.h>

#include "platform/binary_file.h"

namespace quendrel {

bool BinaryFile::open(const char* path) {
    if (path == nullptr) return false;
    file_ = std::fopen(path, "rb");
    if (file_ == nullptr) return false;
    // The 64-bit status: the plain one holds sizes up to 2 GB only.
    struct _stat64 status {};
    if (_fstat64(_fileno(file_), &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG) {
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    size_ = status.st_size > 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
    return true;
}

BinaryFile::~BinaryFile() {
    if (file_ != nullptr) std::fclose(file_);
}

std::size_t BinaryFile::read(std::uint8_t* destination, std::size_t capacity) {
    if (file_ == nullptr) return 0;
    return std::fread(destination, 1, capacity, file_);
}

}  // namespace quendrel
