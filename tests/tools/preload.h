// What the LD_PRELOAD shims of the tests and benchmarks share: the C library's open behind
// the shim's own, and open's optional third argument.
#pragma once
#include <dlfcn.h>
#include <stdarg.h>

static int nextOpen(const char* path, int flags, int mode) {
    static int (*next)(const char*, int, ...) = NULL;
    if (!next) next = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, "open");
    return next(path, flags, mode);
}

// The mode given after the flags (read as an int whether or not the caller gave one).
#define OPEN_MODE(flags, mode)     \
    do {                           \
        va_list args_;             \
        va_start(args_, flags);    \
        mode = va_arg(args_, int); \
        va_end(args_);             \
    } while (0)
