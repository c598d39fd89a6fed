/* Finds a book move through the installed library: writes the two key files
   and a two-line book (1. e4 e5, 1. d4) into the current folder, then asks
   for the start position and for the position after 1. e4. */
#include <quendrel.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>

enum { CELLS = 80, TABLE_SIZE = 14 * CELLS };

static const uint32_t START_KEYS[2] = {0x05035C45u, 0xF1B92B1Fu};
static const int WHITE_BACK_RANK[8] = {5, 3, 4, 6, 7, 4, 3, 5};

/* 1. e4 e5 with the alternative 1. d4: two bytes a move, the end record last. */
static const unsigned char BOOK[] = {12, 28 | 0x40, 52 | 0xC0, 36 | 0x40, 11 | 0xC0, 27 | 0x40, 0xFF, 0xFF};

static uint32_t next_random(uint32_t *state) {
  *state ^= *state << 13;
  *state ^= *state >> 17;
  *state ^= *state << 5;
  return *state;
}

/* Random values, with the white king's entry on e1 adjusted so that the
   initial position has the start key the library expects. */
static void make_table(uint32_t *table, uint32_t seed, uint32_t start_key) {
  uint32_t key = 0;
  for (int i = 0; i < TABLE_SIZE; ++i) table[i] = next_random(&seed);
  for (int file = 0; file < 8; ++file) {
    key ^= table[WHITE_BACK_RANK[file] * CELLS + file * 10 + 1];
    key ^= table[2 * CELLS + file * 10 + 2];
    key ^= table[8 * CELLS + file * 10 + 7];
    key ^= table[(WHITE_BACK_RANK[file] + 6) * CELLS + file * 10 + 8];
  }
  table[7 * CELLS + 4 * 10 + 1] ^= key ^ start_key;
}

static int write_file(const char *name, const void *data, size_t size) {
  FILE *file = fopen(name, "wb");
  int ok = file && fwrite(data, 1, size, file) == size;
  if (file && fclose(file) != 0) ok = 0;
  if (!ok) fprintf(stderr, "cannot write %s\n", name);
  return ok;
}

static int write_key_file(const char *name, uint32_t seed, uint32_t start_key) {
  uint32_t table[TABLE_SIZE];
  unsigned char bytes[TABLE_SIZE * 4];
  make_table(table, seed, start_key);
  for (int i = 0; i < TABLE_SIZE; ++i)
    for (int b = 0; b < 4; ++b) bytes[4 * i + b] = (unsigned char)(table[i] >> (8 * b));
  return write_file(name, bytes, sizeof bytes);
}

/* Looks the position up; returns 0 when the candidates and the chosen move
   are as expected ("E7E5", or any of them for more than one). */
static int look_up(const char *position, const char *expected_candidates) {
  char from[3], to[3], from_files[QUENDREL_MAX_CANDIDATES], from_ranks[QUENDREL_MAX_CANDIDATES],
      to_files[QUENDREL_MAX_CANDIDATES], to_ranks[QUENDREL_MAX_CANDIDATES];
  char candidates[4 * QUENDREL_MAX_CANDIDATES + 1] = "", chosen[5];
  int32_t count = -1;
  int32_t status = FIND_OPENING(position, from, to, from_files, from_ranks, to_files, to_ranks, &count);
  for (int32_t i = 0; status == QUENDREL_POSITION_ACCEPTED && i < count; ++i) {
    char move[5] = {from_files[i], from_ranks[i], to_files[i], to_ranks[i], 0};
    strcat(candidates, move);
  }
  snprintf(chosen, sizeof chosen, "%s%s", from, to);
  printf("%s: status %d, candidates %s, chosen %s\n", position, (int)status, candidates, chosen);
  if (status != QUENDREL_POSITION_ACCEPTED || strcmp(candidates, expected_candidates) != 0) return 1;
  return strlen(chosen) != 4 || strstr(candidates, chosen) == NULL ||
         (strstr(candidates, chosen) - candidates) % 4 != 0;
}

int main(void) {
  if (!write_key_file("random1.bin", 1u, START_KEYS[0]) || !write_key_file("random2.bin", 2u, START_KEYS[1]) ||
      !write_file("main.bin", BOOK, sizeof BOOK))
    return 1;
  int32_t status = INITIALIZE(NULL, "main.bin");
  printf("INITIALIZE: %d\n", (int)status);
  if (status != QUENDREL_MAIN_BOOK_ONLY) return 1;
  int failures = look_up("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "E2E4D2D4");
  failures += look_up("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", "E7E5");
  CLOSE_BOOK();
  return failures != 0;
}
