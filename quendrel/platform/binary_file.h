#pragma once
// Read-only access to a regular file whose size is measured once on opening.
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace quendrel {

class BinaryFile {
public:
    // Opens `path` for reading; fails for a null path and for anything that is
    // not a regular file (a directory would report a meaningless size).
    bool open(const char* path);
    ~BinaryFile();

    std::uint64_t size() const { return size_; }

    // Reads at most `capacity` bytes from the current position; returns the count.
    std::size_t read(std::uint8_t* destination, std::size_t capacity);

private:
    std::FILE* file_ = nullptr;
    std::uint64_t size_ = 0;
};

// The size of an open regular file; false for anything else. One per system.
bool regular_file_size(std::FILE* file, std::uint64_t& size);

}  // namespace quendrel
