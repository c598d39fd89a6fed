/*
 * quendrel: opening-book lookup for a chess program.
 *
 * Load the library, call INITIALIZE once with the paths of a preferred book
 * (optional) and a main book, with "random1.bin" and "random2.bin" in the
 * current directory; then call FIND_OPENING for any position; CLOSE_BOOK at the
 * end. Every call takes a process-wide lock, so calls from several threads are
 * serialised.
 */
#ifndef QUENDREL_H
#define QUENDREL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifdef QUENDREL_BUILDING_LIBRARY
#define QUENDREL_API __attribute__((visibility("default")))
#else
#define QUENDREL_API
#endif

/* The caller cleans the stack (cdecl), stated so that a 32-bit Windows
 * caller compiled with another default (/Gz, -mrtd) still calls correctly. */
#ifdef _WIN32
#define QUENDREL_CALL __cdecl
#else
#define QUENDREL_CALL
#endif

/* Results of INITIALIZE. Only after 0 or 1 can FIND_OPENING find moves. */
#define QUENDREL_BOTH_BOOKS_LOADED 0
#define QUENDREL_MAIN_BOOK_ONLY 1        /* preferred book missing, empty or shorter than 2 bytes */
#define QUENDREL_KEY_FILE_UNUSABLE 2     /* a key file is missing, shorter than 4480 bytes, or
                                            does not give the start keys of the initial position */
#define QUENDREL_MAIN_BOOK_MISSING 3     /* cannot be opened as a regular file (or the path is null) */
#define QUENDREL_MAIN_BOOK_EMPTY 4       /* empty, or memory ran out ("memory failure: ..." on stderr) */

/* Results of FIND_OPENING. */
#define QUENDREL_POSITION_ACCEPTED 0     /* whether or not a move was found */
#define QUENDREL_NO_BOOKS_LOADED 1       /* INITIALIZE has not returned 0 or 1, or CLOSE_BOOK ran since */
#define QUENDREL_NULL_ARGUMENT 2
#define QUENDREL_POSITION_REJECTED 3     /* the placement or side-to-move field is malformed */

/* Room each candidate array must have; further candidates are dropped. */
#define QUENDREL_MAX_CANDIDATES 100

/*
 * Loads the key files and the books; any books loaded before are released
 * first. preferred_book may be null (no preferred book).
 */
QUENDREL_API int32_t QUENDREL_CALL INITIALIZE(const char *preferred_book, const char *main_book);

/*
 * position: FEN text; only the piece placement and the side to move are read.
 * chosen_from, chosen_to: 3 bytes each, receive e.g. "E2" and "E4", or "" when
 * no move is found or the call fails.
 * from_files, from_ranks, to_files, to_ranks: QUENDREL_MAX_CANDIDATES bytes each,
 * receive one letter "A".."H" or digit "1".."8" per candidate, in book order, not
 * NUL-terminated.
 * candidate_count: the number of candidates; left unwritten when the position
 * is rejected, 0 on the other failures.
 */
QUENDREL_API int32_t QUENDREL_CALL FIND_OPENING(const char *position, char *chosen_from, char *chosen_to,
                                                char *from_files, char *from_ranks, char *to_files,
                                                char *to_ranks, int32_t *candidate_count);

/* Releases both books. */
QUENDREL_API void QUENDREL_CALL CLOSE_BOOK(void);

/* Pointer types for callers that bind the exports at run time. */
typedef int32_t (QUENDREL_CALL *quendrel_initialize_fn)(const char *, const char *);
typedef int32_t (QUENDREL_CALL *quendrel_find_opening_fn)(const char *, char *, char *, char *, char *, char *,
                                            char *, int32_t *);
typedef void (QUENDREL_CALL *quendrel_close_book_fn)(void);

#ifdef __cplusplus
}
#endif

#endif /* QUENDREL_H */
