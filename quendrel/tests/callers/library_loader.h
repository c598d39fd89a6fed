/* Loading the library at run time and binding its exports by name, as the
   chess program that uses it does on its system. */
#ifndef LIBRARY_LOADER_H
#define LIBRARY_LOADER_H

/* Null when the library cannot be loaded; library_error() tells why. */
void *load_library(const char *path);
/* Null when the library has no such export. */
void *library_export(void *library, const char *name);
void unload_library(void *library);
const char *library_error(void);

#endif
