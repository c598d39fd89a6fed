/*
 * Wraps a stdio handle. open measures the size once through regular_file_size, and closes the
 * handle again when it is not a regular file. read passes through to fread, and the destructor
 * closes whatever is still open.
 */
#include "platform/binary_file.h"

namespace quendrel {

bool BinaryFile::open(const char* path) {
    if (path == nullptr) return false;
    file_ = std::fopen(path, "rb");
    if (file_ == nullptr) return false;
    if (!regular_file_size(file_, size_)) {
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    return true;
}

BinaryFile::~BinaryFile() {
    if (file_ != nullptr) std::fclose(file_);
}

std::size_t BinaryFile::read(std::uint8_t* destination, std::size_t capacity) {
    // A file that never opened reads as 0 bytes, so callers see it as empty.
    if (file_ == nullptr) return 0;
    return std::fread(destination, 1, capacity, file_);
}

}  // namespace quendrel
