#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "library_loader.h"

void *load_library(const char *path) { return (void *)LoadLibraryA(path); }

/* An exported function's address, passed on as the data pointer the
   caller keeps; the two have the same size here. */
void *library_export(void *library, const char *name) {
    FARPROC symbol = GetProcAddress((HMODULE)library, name);
    void *address;
    memcpy(&address, &symbol, sizeof address);
    return address;
}

void unload_library(void *library) { FreeLibrary((HMODULE)library); }

const char *library_error(void) {
    static char reason[64];
    snprintf(reason, sizeof reason, "system error %lu", (unsigned long)GetLastError());
    return reason;
}
