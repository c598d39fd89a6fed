// Learning files: the input is the whole of "z_learn.epd", loaded as at
// start-up, then cleaned (rewritten in place) and loaded again.
#include "book/epd_lines.h"
#include "book/learned_store.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmora::fuzz::prepare(true);
  const velmora::MessageOut quiet = [](const std::string&) {};
  velmora::fuzz::write_file(velmora::kLearnFileName, data, size);
  velmora::LearnedStore store;
  velmora::load_learning_at_startup(store, quiet);
  velmora::clean_epd_file(velmora::kLearnFileName, size % 2 == 0, quiet);
  velmora::load_epd_store(velmora::kLearnFileName, store, quiet);
  return 0;
}
