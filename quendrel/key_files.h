#pragma once
// Loading of the key tables from their two files.
#include "key_tables.h"

namespace quendrel {

// Each file holds the 1120 entries of one table as little-endian 32-bit values;
// bytes after them are ignored. Fails, leaving `tables` unchanged, when a file
// cannot be opened, is too short, or the tables do not give kStartKeys for the
// initial position: with such tables every lookup would silently miss.
bool load_key_tables(const char* first_path, const char* second_path, KeyTables& tables);

}  // namespace quendrel
