#pragma once
// The library's state: key tables and books, loaded together and queried by position.
#include <optional>

#include "book_buffer.h"
#include "candidate_list.h"
#include "key_tables.h"

namespace quendrel {

struct LookupAnswer {
    CandidateList candidates;
    std::optional<std::size_t> chosen;  // index into candidates
};

class BookLookup {
public:
    // Releases any books loaded before; returns a QUENDREL_* status of INITIALIZE.
    int initialize(const char* preferred_path, const char* main_path);
    void close();
    bool ready() const { return main_book_.present(); }

    // Returns QUENDREL_POSITION_ACCEPTED or QUENDREL_POSITION_REJECTED. The
    // preferred book answers alone when it knows a move; `draw` is a random
    // value whose low six bits pick among the candidates.
    int find(const char* position_text, int draw, LookupAnswer& answer) const;

private:
    KeyTables tables_;
    BookBuffer preferred_book_;
    BookBuffer main_book_;
};

}  // namespace quendrel
