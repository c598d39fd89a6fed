/*
 * Reads a whole book file into one zero-filled heap buffer that is two bytes longer than the file.
 * It then writes the 0xFF 0xFF end marker, after the data for a main book and over the data's last
 * two bytes for a preferred book. load_file does the shared opening, size check and allocation,
 * and the two loaders only place the marker. Each failure path returns with the buffer released,
 * because load_file calls release() before anything else.
 */
#include "book_buffer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/binary_file.h"

namespace quendrel {

namespace {

constexpr std::size_t kMarkerBytes = 2;
constexpr std::uint8_t kMarker = 0xFF;

void report_memory_failure(int error) { std::fprintf(stderr, "memory failure: %s\n", std::strerror(error)); }

}  // namespace

void BookBuffer::release() {
    data_.reset();
    size_ = 0;
}

LoadOutcome BookBuffer::load_file(const char* path, std::size_t& bytes_read) {
    release();
    BinaryFile file;
    if (!file.open(path)) return LoadOutcome::cannot_open;
    if (file.size() == 0) return LoadOutcome::empty;
    // Adding kMarkerBytes must not wrap size_t, so a file within two bytes of the maximum is
    // treated as out of memory.
    if (file.size() > std::numeric_limits<std::size_t>::max() - kMarkerBytes) {
        report_memory_failure(ENOMEM);
        return LoadOutcome::out_of_memory;
    }
    const std::size_t size = static_cast<std::size_t>(file.size()) + kMarkerBytes;
    // errno is cleared so that a calloc failure that sets no errno is still reported, as ENOMEM.
    errno = 0;
    auto* memory = static_cast<std::uint8_t*>(std::calloc(size, 1));
    if (memory == nullptr) {
        report_memory_failure(errno != 0 ? errno : ENOMEM);
        return LoadOutcome::out_of_memory;
    }
    data_.reset(memory);
    size_ = size;
    // The read can return less than the measured size if the file shrank after opening; the rest
    // of the zeroed buffer then stays 0.
    bytes_read = file.read(memory, size - kMarkerBytes);
    return LoadOutcome::loaded;
}

LoadOutcome BookBuffer::load_main(const char* path) {
    std::size_t count = 0;
    const LoadOutcome outcome = load_file(path, count);
    if (outcome != LoadOutcome::loaded) return outcome;
    if (count == 0) {  // emptied since it was measured
        release();
        return LoadOutcome::empty;
    }
    // Records are two bytes: an odd last byte gives way to the marker.
    if (count % 2 == 1) data_[count - 1] = kMarker;
    // count is at most size − 2, so both marker bytes stay inside the buffer.
    data_[count] = kMarker;
    data_[count + 1] = kMarker;
    return LoadOutcome::loaded;
}

LoadOutcome BookBuffer::load_preferred(const char* path) {
    std::size_t count = 0;
    const LoadOutcome outcome = load_file(path, count);
    if (outcome != LoadOutcome::loaded) return outcome;
    if (count < kMarkerBytes) {
        release();
        return LoadOutcome::empty;
    }
    // Example: a 5-byte file gives count 5, so bytes 3 and 4 become the marker and the buffer's
    // two extra zero bytes lie past it.
    data_[count - 2] = kMarker;
    data_[count - 1] = kMarker;
    return LoadOutcome::loaded;
}

}  // namespace quendrel
