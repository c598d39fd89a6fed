#pragma once
// What the fuzz targets share: a scratch folder that becomes the working
// folder (the engine's files live there under their usual names), and
// writing an input as a file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "position/board_tables.h"

namespace velmora::fuzz {

// Creates a fresh folder under the temporary folder and enters it, once.
inline void enter_scratch_folder() {
  static const bool entered = [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/velmora-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()) || chdir(pattern.c_str()) != 0) std::abort();
    return true;
  }();
  (void)entered;
}

// Board tables, and the scratch folder when the target works on files; once.
inline void prepare(bool inScratchFolder) {
  static const bool ready = [] {
    init_board_tables();
    return true;
  }();
  (void)ready;
  if (inScratchFolder) enter_scratch_folder();
}

inline void write_file(const char* name, const std::uint8_t* data, std::size_t size) {
  FILE* file = std::fopen(name, "wb");
  if (!file) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

inline std::string as_text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace velmora::fuzz
