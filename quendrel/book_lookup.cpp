/*
 * Joins the key tables and the two book buffers into one loader and one query. initialize loads
 * the keys first, then the main book, then the optional preferred book, and maps each LoadOutcome
 * to a QUENDREL_* status. find parses the position, computes its keys, and walks the preferred
 * book before falling back to the main book. It then picks one of the collected candidates.
 */
#include "book_lookup.h"

#include "book_walk.h"
#include "include/quendrel.h"
#include "key_files.h"
#include "lookup_board.h"
#include "move_choice.h"
#include "position_text.h"

namespace quendrel {

namespace {

constexpr const char* kFirstKeyFile = "random1.bin";
constexpr const char* kSecondKeyFile = "random2.bin";

}  // namespace

int BookLookup::initialize(const char* preferred_path, const char* main_path) {
    // Releasing first means a failed call never leaves books from an earlier call in place.
    close();
    if (!load_key_tables(kFirstKeyFile, kSecondKeyFile, tables_)) return QUENDREL_KEY_FILE_UNUSABLE;
    switch (main_book_.load_main(main_path)) {
        case LoadOutcome::loaded: break;
        case LoadOutcome::cannot_open: return QUENDREL_MAIN_BOOK_MISSING;
        case LoadOutcome::empty:
        case LoadOutcome::out_of_memory: return QUENDREL_MAIN_BOOK_EMPTY;
    }
    switch (preferred_book_.load_preferred(preferred_path)) {
        case LoadOutcome::loaded: return QUENDREL_BOTH_BOOKS_LOADED;
        case LoadOutcome::cannot_open:
        case LoadOutcome::empty: return QUENDREL_MAIN_BOOK_ONLY;
        // Running out of memory for the preferred book fails the whole call: the main book is
        // released as well, so ready() turns false.
        case LoadOutcome::out_of_memory: break;
    }
    close();
    return QUENDREL_MAIN_BOOK_EMPTY;
}

void BookLookup::close() {
    preferred_book_.release();
    main_book_.release();
}

int BookLookup::find(const char* position_text, int draw, LookupAnswer& answer) const {
    answer = {};
    LookupBoard board(tables_);
    const auto side = read_position_text(position_text, board);
    if (!side) return QUENDREL_POSITION_REJECTED;
    // The queried keys are computed from the placed pieces, while the book walk compares them with
    // keys it updates move by move from kStartKeys.
    const PositionQuery query{board.keys_from_scratch(), *side};
    if (preferred_book_.present())
        collect_candidates(preferred_book_.bytes(), BookKind::preferred, tables_, query, answer.candidates);
    if (answer.candidates.empty() && main_book_.present())
        collect_candidates(main_book_.bytes(), BookKind::main, tables_, query, answer.candidates);
    // choose_candidate needs at least one candidate, so chosen stays empty when none was found.
    if (!answer.candidates.empty()) answer.chosen = choose_candidate(answer.candidates.size(), draw);
    return QUENDREL_POSITION_ACCEPTED;
}

}  // namespace quendrel
