// Stops a program at a chosen file operation, for the crash tests: loaded with LD_PRELOAD,
// it counts the file operations from the first opening of a temporary file ("*.tmp": a
// new version being written) on: every open, rename, unlink and fsync, and the writes and
// closes of the temporary files. The n-th of them (TAVRIX_STOP_AT=n) stops the process
// with SIGSTOP before it is made, so that a kill lands exactly there. Each counted
// operation is appended to the file in TAVRIX_OPS_LOG as "n name path".
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "tests/tools/preload.h"

static long counted = 0;
static int started = 0;
static int temporary[1024];  // descriptors of open temporary files

static int isTemporary(const char* path) {
    size_t n = path ? strlen(path) : 0;
    return n > 4 && strcmp(path + n - 4, ".tmp") == 0;
}

// Notes the operation and stops before it when it is the chosen one.
static void operation(const char* name, const char* path) {
    if (!started) return;
    ++counted;
    const char* log = getenv("TAVRIX_OPS_LOG");
    if (log) {
        int fd = nextOpen(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (fd >= 0) {
            char line[512];
            int n = snprintf(line, sizeof line, "%ld %s %s\n", counted, name, path ? path : "-");
            ssize_t (*realWrite)(int, const void*, size_t) = dlsym(RTLD_NEXT, "write");
            if (n > 0) (void)!realWrite(fd, line, (size_t)n < sizeof line ? (size_t)n : sizeof line - 1);
            int (*realClose)(int) = dlsym(RTLD_NEXT, "close");
            realClose(fd);
        }
    }
    const char* at = getenv("TAVRIX_STOP_AT");
    if (at && atol(at) == counted) raise(SIGSTOP);
}

static int tracked(int fd) { return fd >= 0 && fd < 1024 && temporary[fd]; }

int open(const char* path, int flags, ...) {
    int mode = 0;
    OPEN_MODE(flags, mode);
    if (isTemporary(path)) started = 1;
    operation("open", path);
    int fd = nextOpen(path, flags, mode);
    if (fd >= 0 && fd < 1024) temporary[fd] = isTemporary(path);
    return fd;
}

ssize_t write(int fd, const void* data, size_t size) {
    static ssize_t (*realWrite)(int, const void*, size_t) = NULL;
    if (!realWrite) realWrite = dlsym(RTLD_NEXT, "write");
    if (tracked(fd)) operation("write", "-");
    return realWrite(fd, data, size);
}

int close(int fd) {
    static int (*realClose)(int) = NULL;
    if (!realClose) realClose = dlsym(RTLD_NEXT, "close");
    if (tracked(fd)) {
        operation("close", "-");
        temporary[fd] = 0;
    }
    return realClose(fd);
}

int fsync(int fd) {
    static int (*realFsync)(int) = NULL;
    if (!realFsync) realFsync = dlsym(RTLD_NEXT, "fsync");
    operation("fsync", "-");
    return realFsync(fd);
}

int rename(const char* from, const char* to) {
    static int (*realRename)(const char*, const char*) = NULL;
    if (!realRename) realRename = dlsym(RTLD_NEXT, "rename");
    operation("rename", to);
    return realRename(from, to);
}

int unlink(const char* path) {
    static int (*realUnlink)(const char*) = NULL;
    if (!realUnlink) realUnlink = dlsym(RTLD_NEXT, "unlink");
    operation("unlink", path);
    return realUnlink(path);
}
