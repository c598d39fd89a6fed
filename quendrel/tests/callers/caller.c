/*
 * A chess program's use of the library: loads it at run time, binds the three
 * exports by name and runs commands read from standard input, one per line,
 * printing one line for each:
 *
 *   init PREFERRED MAIN        -> init STATUS            ("-" passes a null path)
 *   find TEXT                  -> find STATUS count N moves LIST chosen MOVE
 *   findhex HEX                -> the same, for text given as hexadecimal bytes
 *   findnull ARGUMENT          -> the same, for the start position with argument
 *                                 1..8 of FIND_OPENING passed as a null pointer
 *   close                      -> close
 *   stress THREADS CALLS TEXT  -> stress ok | stress failed: REASON
 *                                 threads look TEXT up while this thread closes
 *                                 and reloads the books of the last init
 *
 * N is "unset" when the count was left unwritten; LIST (moves like E2E4, comma
 * separated) and MOVE are "-" when empty. The output buffers have exactly the
 * sizes the library is promised, so a memory checker sees any overrun.
 */
#define _POSIX_C_SOURCE 200809L

#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "library_loader.h"
#include "quendrel.h"

enum { LINE_MAX_BYTES = 65536, SQUARE_BYTES = 3 };

static quendrel_initialize_fn initialize;
static quendrel_find_opening_fn find_opening;
static quendrel_close_book_fn close_book;

typedef struct {
    int32_t status;
    int32_t count;
    char moves[QUENDREL_MAX_CANDIDATES * 5 + 1];
    char chosen[8];
} Answer;

static const char start_position[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

static void copy_square(char *destination, const char *square) {
    if (square == NULL || square[0] == '\0') {
        destination[0] = '\0';
    } else if (strnlen(square, SQUARE_BYTES) == 2) {
        memcpy(destination, square, 3);
    } else {
        strcpy(destination, "??");
    }
}

/* Calls FIND_OPENING with fresh buffers; `null_argument` (1..8) passes that one as null. */
static void look_up(const char *text, int null_argument, Answer *answer) {
    char *chosen_from = malloc(SQUARE_BYTES), *chosen_to = malloc(SQUARE_BYTES);
    char *columns[4];
    for (int i = 0; i < 4; ++i) columns[i] = malloc(QUENDREL_MAX_CANDIDATES);
    int32_t *count = malloc(sizeof *count);
    strcpy(chosen_from, "x");
    strcpy(chosen_to, "x");
    *count = INT32_MIN;
    void *arguments[8] = {(void *)text, chosen_from, chosen_to, columns[0], columns[1], columns[2], columns[3], count};
    if (null_argument >= 1 && null_argument <= 8) arguments[null_argument - 1] = NULL;

    answer->status = find_opening(arguments[0], arguments[1], arguments[2], arguments[3], arguments[4], arguments[5],
                                  arguments[6], arguments[7]);
    answer->count = arguments[7] ? *count : INT32_MIN;
    answer->moves[0] = '\0';
    int listed = answer->count > 0 && answer->count <= QUENDREL_MAX_CANDIDATES ? answer->count : 0;
    for (int i = 0; i < listed; ++i) {
        char move[6] = {columns[0][i], columns[1][i], columns[2][i], columns[3][i], ',', '\0'};
        strcat(answer->moves, move);
    }
    if (listed > 0) answer->moves[strlen(answer->moves) - 1] = '\0';
    char from[3], to[3];
    copy_square(from, arguments[1]);
    copy_square(to, arguments[2]);
    snprintf(answer->chosen, sizeof answer->chosen, "%s%s", from, to);

    free(chosen_from);
    free(chosen_to);
    for (int i = 0; i < 4; ++i) free(columns[i]);
    free(count);
}

static void print_answer(const Answer *answer) {
    char count[16];
    if (answer->count == INT32_MIN) strcpy(count, "unset");
    else snprintf(count, sizeof count, "%d", answer->count);
    printf("find %d count %s moves %s chosen %s\n", answer->status, count, answer->moves[0] ? answer->moves : "-",
           answer->chosen[0] ? answer->chosen : "-");
}

static int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/* Decodes in place; stops at the first character that is not a hex pair. */
static char *decode_hex(char *hex) {
    size_t out = 0;
    for (size_t in = 0; hex_value(hex[in]) >= 0 && hex_value(hex[in + 1]) >= 0; in += 2)
        hex[out++] = (char)(hex_value(hex[in]) * 16 + hex_value(hex[in + 1]));
    hex[out] = '\0';
    return hex;
}

static const char *path_argument(const char *word) { return strcmp(word, "-") == 0 ? NULL : word; }

static char last_preferred[4096], last_main[4096];

typedef struct {
    const char *text;
    int calls;
    const Answer *reference;
    const char *failure;
} StressWork;

static void *stress_lookups(void *argument) {
    StressWork *work = argument;
    for (int call = 0; call < work->calls && work->failure == NULL; ++call) {
        Answer answer;
        look_up(work->text, 0, &answer);
        if (answer.status == QUENDREL_NO_BOOKS_LOADED) {
            if (answer.count != 0 || answer.chosen[0] != '\0') work->failure = "output written without books";
        } else if (answer.status != work->reference->status || answer.count != work->reference->count ||
                   strcmp(answer.moves, work->reference->moves) != 0) {
            work->failure = "answer differs from the one without threads";
        } else if (answer.count > 0 && strstr(answer.moves, answer.chosen) == NULL) {
            work->failure = "chosen move is not a candidate";
        }
    }
    return NULL;
}

static void stress(int threads, int calls, const char *text) {
    enum { MAX_THREADS = 16 };
    if (threads < 1 || threads > MAX_THREADS) threads = MAX_THREADS;
    const char *preferred = path_argument(last_preferred), *main_book = path_argument(last_main);
    int32_t init_status = initialize(preferred, main_book);
    Answer reference;
    look_up(text, 0, &reference);
    pthread_t ids[MAX_THREADS];
    StressWork work[MAX_THREADS];
    for (int i = 0; i < threads; ++i) {
        work[i] = (StressWork){text, calls, &reference, NULL};
        pthread_create(&ids[i], NULL, stress_lookups, &work[i]);
    }
    const char *failure = NULL;
    for (int round = 0; round < calls / 10 + 1; ++round) {
        close_book();
        if (initialize(preferred, main_book) != init_status) failure = "reload gave another status";
    }
    for (int i = 0; i < threads; ++i) {
        pthread_join(ids[i], NULL);
        if (failure == NULL) failure = work[i].failure;
    }
    if (failure) printf("stress failed: %s\n", failure);
    else printf("stress ok\n");
}

static void run_command(char *line) {
    char *rest = strchr(line, ' ');
    if (rest != NULL) *rest++ = '\0';
    else rest = line + strlen(line);
    Answer answer;
    if (strcmp(line, "init") == 0) {
        char preferred[4096] = "", main_book[4096] = "";
        sscanf(rest, "%4095s %4095s", preferred, main_book);
        strcpy(last_preferred, preferred);
        strcpy(last_main, main_book);
        printf("init %d\n", initialize(path_argument(preferred), path_argument(main_book)));
    } else if (strcmp(line, "find") == 0) {
        look_up(rest, 0, &answer);
        print_answer(&answer);
    } else if (strcmp(line, "findhex") == 0) {
        look_up(decode_hex(rest), 0, &answer);
        print_answer(&answer);
    } else if (strcmp(line, "findnull") == 0) {
        look_up(start_position, atoi(rest), &answer);
        print_answer(&answer);
    } else if (strcmp(line, "close") == 0) {
        close_book();
        printf("close\n");
    } else if (strcmp(line, "stress") == 0) {
        int threads = 0, calls = 0, consumed = 0;
        sscanf(rest, "%d %d %n", &threads, &calls, &consumed);
        stress(threads, calls, rest + consumed);
    } else {
        printf("unknown command %s\n", line);
    }
    fflush(stdout);
}

static void *bind_export(void *library, const char *name) {
    void *symbol = library_export(library, name);
    if (symbol == NULL) fprintf(stderr, "caller: no export %s\n", name);
    return symbol;
}

int main(int argc, char **argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s LIBRARY < COMMANDS\n", argv[0]);
        return 2;
    }
    void *library = load_library(argv[1]);
    if (library == NULL) {
        fprintf(stderr, "caller: %s\n", library_error());
        return 2;
    }
    initialize = (quendrel_initialize_fn)bind_export(library, "INITIALIZE");
    find_opening = (quendrel_find_opening_fn)bind_export(library, "FIND_OPENING");
    close_book = (quendrel_close_book_fn)bind_export(library, "CLOSE_BOOK");
    if (!initialize || !find_opening || !close_book) return 2;

    static char line[LINE_MAX_BYTES];
    while (fgets(line, sizeof line, stdin) != NULL) {
        line[strcspn(line, "\n")] = '\0';
        run_command(line);
    }
    unload_library(library);
    return 0;
}
