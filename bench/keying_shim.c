// A fake serial device for the keying benchmark and the keyer tests, loaded with LD_PRELOAD:
// opening the path in TAVRIX_FAKE_TTY gives a descriptor whose modem-control ioctls are
// answered and noted in memory with their monotonic times; closing it writes them to the
// file in TAVRIX_SHIM_LOG (a write to a file at each edge could itself hold the keying up).
// With TAVRIX_SHIM_FLUSH set, each edge is written at once, for a program that never closes
// the device (a daemon that is killed).
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include "tests/tools/preload.h"

static int fakeFd = -1;

struct Edge {
    struct timespec at;
    int set;
    int bits;
};
static struct Edge edges[16384];
static size_t edgeCount = 0;

static void writeEdges(const char* mode, size_t from) {
    const char* name = getenv("TAVRIX_SHIM_LOG");
    FILE* log = name ? fopen(name, mode) : NULL;
    for (size_t i = from; log && i < edgeCount; ++i)
        fprintf(log, "%ld.%09ld %s %d\n", (long)edges[i].at.tv_sec, edges[i].at.tv_nsec,
                edges[i].set ? "set" : "clear", edges[i].bits);
    if (log) fclose(log);
}

static int isFake(const char* path) {
    const char* fake = getenv("TAVRIX_FAKE_TTY");
    return fake && path && strcmp(path, fake) == 0;
}

int open(const char* path, int flags, ...) {
    int mode = 0;
    OPEN_MODE(flags, mode);
    if (isFake(path)) {
        fakeFd = nextOpen("/dev/null", O_RDWR, 0);
        edgeCount = 0;  // each opening logs afresh
        return fakeFd;
    }
    return nextOpen(path, flags, mode);
}

int ioctl(int fd, unsigned long request, ...) {
    static int (*realIoctl)(int, unsigned long, ...) = NULL;
    if (!realIoctl) realIoctl = dlsym(RTLD_NEXT, "ioctl");
    va_list args;
    va_start(args, request);
    void* argument = va_arg(args, void*);
    va_end(args);
    if (fd != fakeFd || fd < 0) return realIoctl(fd, request, argument);
    if (request == TIOCMBIS || request == TIOCMBIC) {
        if (edgeCount < sizeof edges / sizeof edges[0]) {
            struct Edge* e = &edges[edgeCount++];
            clock_gettime(CLOCK_MONOTONIC, &e->at);
            e->set = request == TIOCMBIS;
            e->bits = *(int*)argument;
            if (getenv("TAVRIX_SHIM_FLUSH")) writeEdges("a", edgeCount - 1);
        }
        return 0;
    }
    if (request == TIOCMGET) {
        *(int*)argument = 0;
        return 0;
    }
    if (request == TCGETS) {
        memset(argument, 0, sizeof(struct termios));
        return 0;
    }
    return 0;
}

int close(int fd) {
    static int (*realClose)(int) = NULL;
    if (!realClose) realClose = dlsym(RTLD_NEXT, "close");
    if (fd >= 0 && fd == fakeFd) {
        if (!getenv("TAVRIX_SHIM_FLUSH")) writeEdges("w", 0);
        fakeFd = -1;
    }
    return realClose(fd);
}
