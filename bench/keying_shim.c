// A fake serial device for the keying benchmark, loaded with LD_PRELOAD: opening the path in
// TAVRIX_FAKE_TTY gives a descriptor whose modem-control ioctls are answered and logged with
// their monotonic times to the file in TAVRIX_SHIM_LOG.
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

static int fakeFd = -1;
static FILE* logFile = NULL;

static int isFake(const char* path) {
    const char* fake = getenv("TAVRIX_FAKE_TTY");
    return fake && path && strcmp(path, fake) == 0;
}

int open(const char* path, int flags, ...) {
    static int (*realOpen)(const char*, int, ...) = NULL;
    if (!realOpen) realOpen = dlsym(RTLD_NEXT, "open");
    va_list args;
    va_start(args, flags);
    int mode = va_arg(args, int);
    va_end(args);
    if (isFake(path)) {
        fakeFd = realOpen("/dev/null", O_RDWR);
        const char* name = getenv("TAVRIX_SHIM_LOG");
        if (name && !logFile) logFile = fopen(name, "w");
        return fakeFd;
    }
    return realOpen(path, flags, mode);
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
        struct timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (logFile)
            fprintf(logFile, "%ld.%09ld %s %d\n", (long)now.tv_sec, now.tv_nsec,
                    request == TIOCMBIS ? "set" : "clear", *(int*)argument);
        if (logFile) fflush(logFile);
        return 0;
    }
    if (request == TCGETS) {
        memset(argument, 0, sizeof(struct termios));
        return 0;
    }
    return 0;
}
