#pragma once
// A whole book file held in memory with its end marker.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

namespace quendrel {

enum class LoadOutcome { loaded, cannot_open, empty, out_of_memory };

class BookBuffer {
public:
    // The file plus two bytes. A main book gets 0xFF 0xFF after its data (and
    // its last byte overwritten when the length is odd); a preferred book's own
    // last two bytes become the marker, so one shorter than two bytes counts
    // as empty. Reads no more than the size measured on opening. Prints
    // "memory failure: <reason>" on stderr when the buffer cannot be allocated.
    LoadOutcome load_main(const char* path);
    LoadOutcome load_preferred(const char* path);

    void release();
    bool present() const { return data_ != nullptr; }
    std::span<const std::uint8_t> bytes() const { return {data_.get(), size_}; }

private:
    // Returns the number of bytes read into a fresh zeroed buffer.
    LoadOutcome load_file(const char* path, std::size_t& bytes_read);

    struct FreeMemory {
        void operator()(std::uint8_t* memory) const { std::free(memory); }
    };
    std::unique_ptr<std::uint8_t[], FreeMemory> data_;
    std::size_t size_ = 0;
};

}  // namespace quendrel
