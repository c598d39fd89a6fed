/*
 * Implements the loader with dlopen and dlsym, resolving all of the library's symbols at load time
 * and keeping them local.
 */
#include <dlfcn.h>

#include "library_loader.h"

void *load_library(const char *path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }

void *library_export(void *library, const char *name) { return dlsym(library, name); }

void unload_library(void *library) { dlclose(library); }

const char *library_error(void) {
    /* dlerror clears its message once read, so a second call with no new failure returns the
       fallback text. */
    const char *reason = dlerror();
    return reason ? reason : "unknown error";
}
