// The three C entry points. Each takes one process-wide lock, so a caller with
// several threads cannot interleave them.
#include <ctime>
#include <mutex>

#include "book_lookup.h"
#include "include/quendrel.h"
#include "random_source.h"

namespace {

// g_lock guards the two globals below it; every entry point holds it for its whole body.
std::mutex g_lock;
quendrel::BookLookup g_lookup;
quendrel::RandomSource g_random;

// Draws are reduced modulo 9999 before the choice keeps their low six bits.
constexpr int kDrawModulus = 9999;

// Cells are file × 10 + rank, so cell 42 (file 4, rank 2) becomes "E2".
void write_square(char* text, int cell) {
    text[0] = static_cast<char>('A' + cell / 10);
    text[1] = static_cast<char>('0' + cell % 10);
    text[2] = '\0';
}

// Writes one character per entry with no terminator. The caller's arrays must hold
// candidates.size() bytes, which CandidateList caps at 100.
void write_candidates(const quendrel::CandidateList& candidates, char* from_files, char* from_ranks,
                      char* to_files, char* to_ranks) {
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const quendrel::Candidate& move = candidates[i];
        from_files[i] = static_cast<char>('A' + move.from_cell / 10);
        from_ranks[i] = static_cast<char>('0' + move.from_cell % 10);
        to_files[i] = static_cast<char>('A' + move.to_cell / 10);
        to_ranks[i] = static_cast<char>('0' + move.to_cell % 10);
    }
}

}  // namespace

extern "C" QUENDREL_API int32_t QUENDREL_CALL INITIALIZE(const char* preferred_book, const char* main_book) {
    std::lock_guard guard(g_lock);
    // The seed is the wall-clock time in seconds, so two INITIALIZE calls within the same second
    // pass the same seed.
    g_random.seed(static_cast<std::uint32_t>(std::time(nullptr)));
    return g_lookup.initialize(preferred_book, main_book);
}

extern "C" QUENDREL_API int32_t QUENDREL_CALL FIND_OPENING(const char* position, char* chosen_from, char* chosen_to,
                                                           char* from_files, char* from_ranks, char* to_files,
                                                           char* to_ranks, int32_t* candidate_count) {
    std::lock_guard guard(g_lock);
    // Clearing these first makes them read "" on every early return, including a rejected
    // position.
    if (chosen_from != nullptr) chosen_from[0] = '\0';
    if (chosen_to != nullptr) chosen_to[0] = '\0';
    const bool arguments_given = position != nullptr && chosen_from != nullptr && chosen_to != nullptr &&
                                 from_files != nullptr && from_ranks != nullptr && to_files != nullptr &&
                                 to_ranks != nullptr && candidate_count != nullptr;
    // A null argument is checked before a missing book, so with both problems the result is
    // QUENDREL_NULL_ARGUMENT.
    if (!arguments_given || !g_lookup.ready()) {
        if (candidate_count != nullptr) *candidate_count = 0;
        return arguments_given ? QUENDREL_NO_BOOKS_LOADED : QUENDREL_NULL_ARGUMENT;
    }
    quendrel::LookupAnswer answer;
    const int status = g_lookup.find(position, g_random.next() % kDrawModulus, answer);
    // On a rejected position the candidate arrays and candidate_count are left as the caller
    // passed them.
    if (status != QUENDREL_POSITION_ACCEPTED) return status;
    write_candidates(answer.candidates, from_files, from_ranks, to_files, to_ranks);
    *candidate_count = static_cast<int32_t>(answer.candidates.size());
    // Without a chosen index no move was found, and both chosen strings stay "".
    if (answer.chosen) {
        write_square(chosen_from, answer.candidates[*answer.chosen].from_cell);
        write_square(chosen_to, answer.candidates[*answer.chosen].to_cell);
    }
    return QUENDREL_POSITION_ACCEPTED;
}

extern "C" QUENDREL_API void QUENDREL_CALL CLOSE_BOOK(void) {
    std::lock_guard guard(g_lock);
    g_lookup.close();
}
