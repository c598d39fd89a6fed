#pragma once
// Walking every line of a book to collect the moves played from a position.
#include <cstdint>
#include <span>

#include "candidate_list.h"
#include "key_tables.h"
#include "position_text.h"

namespace quendrel {

// A main book ends at an 0xFF 0xFF record. A preferred book keeps its own last
// two bytes as the end marker, which falls at an odd offset when its length is
// odd, so a record whose second byte is 0xFF followed by an 0xFF also ends it.
enum class BookKind { preferred, main };

struct PositionQuery {
    PositionKeys keys;
    Side side_to_move = Side::white;
};

// Appends to `found` every playable move that some line of `book` plays from
// the queried position with the queried side to move. Reading stops at the end
// marker or the end of `book`, whichever comes first; a line deeper than 200
// plies is matched on its first 200 and ends the walk.
void collect_candidates(std::span<const std::uint8_t> book, BookKind kind, const KeyTables& tables,
                        const PositionQuery& query, CandidateList& found);

}  // namespace quendrel
