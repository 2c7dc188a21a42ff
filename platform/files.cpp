#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>

#include <filesystem>
#include <system_error>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace platform {
namespace {

bool isRegularFile(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int fileOperation(std::string_view operation, std::string_view file, std::string_view detail = {});

// Makes a rename or a new file itself durable; named "sync ." for the hook.
void syncCurrentDirectory() {
    fileOperation("sync", ".");  // best effort: a folder that cannot be synced is no error
    int fd = ::open(".", O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Every operation that changes the disk passes here, so a test backend can stop the
// program at any of them as a crash would; named by what it does and to which file.
int fileOperation(std::string_view operation, std::string_view file, std::string_view detail) {
    Backend* b = installedBackend();
    return b ? b->fileOperation(operation, file, detail) : 0;
}

int writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : EIO;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

// A new regular file of the folder's own for the next version of `target`, created
// exclusively so that nothing already there (a link, a FIFO, a left-over file) is ever
// opened or written through: "<target>.tmp" once whatever stood under that name is
// removed, or "<target>.<n>.tmp" when it cannot be (a folder of that name).
int createTemporary(const std::string& target, std::string& path) {
    for (int n = 0; n < 10; ++n) {
        path = target + (n == 0 ? std::string() : "." + std::to_string(n)) + ".tmp";
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(path.c_str());
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd >= 0 ? fd : -errno;
    }
    return -EEXIST;
}

// A file opened for writing that turns out not to be a regular file is given up.
int regularOrClosed(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
    ::close(fd);
    return -EINVAL;
}

// The lock could not be taken: the process that holds it, or -1 with the reason when the
// file cannot be locked at all.
long lockHolder(int fd, flock lock, int& failure) {
    if (errno != EACCES && errno != EAGAIN) failure = errno;
    const long pid = !failure && ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK
                         ? lock.l_pid
                         : -1;
    ::close(fd);
    return pid;
}

int syncAndClose(int fd) {
    int code = ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && code == 0) code = errno;
    return code;
}

}  // namespace

std::string dataFile(std::string_view name) {
    if (fileExists(name)) return resolveName(name);
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::string(name);
    const std::filesystem::path installed =
        program.parent_path().parent_path() / "share" / "tavrix" / std::string(name);
    return std::filesystem::is_regular_file(installed, error) ? installed.string() : std::string(name);
}

std::string userSettingsFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/tavrix";
    const char* home = std::getenv("HOME");
    return home && home[0] == '/' ? std::string(home) + "/.config/tavrix" : std::string();
}

std::string settingsFile(std::string_view name) {
    if (fileExists(name)) return resolveName(name);
    const std::string folder = backend().userSettingsFolder();
    if (folder.empty()) return {};
    const std::string path = folder + "/" + std::string(name);
    return isRegularFile(path) ? path : std::string();
}

bool readableByOthers(std::string_view path) {
    struct stat status {};
    return ::stat(std::string(path).c_str(), &status) == 0 && (status.st_mode & (S_IRGRP | S_IROTH)) != 0;
}

std::string resolveName(std::string_view name) {
    std::string given(name);
    if (isRegularFile(given)) return given;
    DIR* dir = ::opendir(".");
    if (!dir) return given;
    std::string found = given;
    while (const dirent* entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, given.c_str()) == 0 && isRegularFile(entry->d_name)) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

bool fileExists(std::string_view name) { return isRegularFile(resolveName(name)); }

bool sameFile(std::string_view a, std::string_view b) {
    struct stat first {}, second {};
    return ::stat(resolveName(a).c_str(), &first) == 0 && ::stat(resolveName(b).c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

int folderWriteError() {
    if (int code = fileOperation("check", ".")) return code;
    return ::faccessat(AT_FDCWD, ".", W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

int renameFile(std::string_view from, std::string_view to) {
    if (int code = fileOperation("rename", from)) return code;
    std::string source = resolveName(from);
    std::string target = resolveName(to);
    if (!isRegularFile(source)) return ENOENT;
    if (::rename(source.c_str(), target.c_str()) != 0) return errno;
    syncCurrentDirectory();
    return 0;
}

int eraseFile(std::string_view name) {
    if (int code = fileOperation("erase", name)) return code;
    std::string path = resolveName(name);
    if (!isRegularFile(path)) return ENOENT;
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int setNormalAttributes(std::string_view name) {
    if (int code = fileOperation("attributes", name)) return code;
    std::string path = resolveName(name);
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno;
    // Writable already, or a link (whose target, maybe outside the folder, is not ours to
    // change): the file is left untouched.
    if ((st.st_mode & S_IWUSR) || S_ISLNK(st.st_mode)) return 0;
    return ::chmod(path.c_str(), st.st_mode | S_IWUSR) == 0 ? 0 : errno;
}

int copyFile(std::string_view from, std::string_view to) {
    if (int code = fileOperation("copy", from)) return code;
    std::string source = resolveName(from);
    std::string target = resolveName(to);
    int in = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return errno;
    std::string temp;
    int out = createTemporary(target, temp);
    if (out < 0) {
        ::close(in);
        return -out;
    }
    int code = 0;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n < 0) code = errno;
            break;
        }
        if ((code = writeAll(out, std::string_view(buffer, static_cast<size_t>(n)))) != 0) break;
    }
    ::close(in);
    int closed = syncAndClose(out);
    if (code == 0) code = closed;
    if (code == 0 && ::rename(temp.c_str(), target.c_str()) != 0) code = errno;
    if (code == 0)
        syncCurrentDirectory();
    else
        ::unlink(temp.c_str());  // a failed copy leaves no part of itself
    return code;
}

namespace {

// A copy of a file about to be replaced by a rename, under another name.
int keepCopy(std::string_view from, std::string_view to) {
    if (int code = fileOperation("copy", from)) return code;
    const std::string source = resolveName(from);
    const std::string target = resolveName(to);
    // A second name for the same data, put in place by a rename like a copy; a filesystem
    // without links (FAT on a memory stick) gets the copy.
    const std::string temp = target + ".link.tmp";
    struct stat st {};
    if (::lstat(temp.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::unlink(temp.c_str());
    if (::link(source.c_str(), temp.c_str()) != 0) return copyFile(from, to);
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int code = errno;
        ::unlink(temp.c_str());
        return code;
    }
    syncCurrentDirectory();
    return 0;
}

}  // namespace

std::vector<std::string> findFiles(std::string_view name, bool anyExtension) {
    std::vector<std::string> found;
    DIR* dir = ::opendir(".");
    if (!dir) return found;
    const std::string wanted(name);
    while (const dirent* entry = ::readdir(dir)) {
        std::string candidate = entry->d_name;
        bool same = ::strcasecmp(candidate.c_str(), wanted.c_str()) == 0;
        bool withExtension = anyExtension && candidate.size() > wanted.size() &&
                             candidate[wanted.size()] == '.' &&
                             ::strncasecmp(candidate.c_str(), wanted.c_str(), wanted.size()) == 0;
        if ((same || withExtension) && isRegularFile(candidate)) found.push_back(candidate);
    }
    ::closedir(dir);
    return found;
}

void fatalFileError(int code, std::string_view name) {
    throw FatalFileError{code == 0 ? EIO : code, std::string(name)};
}

TextFile::~TextFile() {
    if (in_ >= 0) ::close(in_);
    if (fd_ >= 0) discard();  // a new version left unfinished is dropped
}

int TextFile::open(std::string_view name, Mode mode) {
    if (isOpen()) close();
    static constexpr const char* modes[] = {"read", "create", "append", "replace"};
    if (int code = fileOperation("open", name, modes[static_cast<int>(mode)])) return code;
    mode_ = mode;
    flushed_ = false;
    name_ = resolveName(name);
    if (mode == Mode::Read) return openForReading();
    if (mode == Mode::Append && !isRegularFile(name_)) return ENOENT;
    fd_ = mode == Mode::Replace ? createTemporary(name_, tempName_) : openForWriting();
    if (fd_ < 0) {
        const int code = -fd_;
        fd_ = -1;
        return code;
    }
    appendStart_ = mode == Mode::Append ? static_cast<long>(::lseek(fd_, 0, SEEK_END)) : -1;
    return 0;
}

namespace {

// Whether the regular file holds exactly these bytes.
bool holds(const std::string& name, std::string_view bytes) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) == bytes.size();
    std::string found(same ? bytes.size() : 0, '\0');
    for (size_t at = 0; same && at < found.size();) {
        const ssize_t n = ::read(fd, found.data() + at, found.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) same = false;
        else at += static_cast<size_t>(n);
    }
    ::close(fd);
    return same && found == bytes;
}

}  // namespace

// Only a regular file is read (ENOENT for anything else but a folder); opening never
// waits, not even on a FIFO.
int TextFile::openForReading() {
    int fd = ::open(name_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno;
    struct stat st {};
    int code = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    if (code == 0 && !S_ISREG(st.st_mode)) code = ENOENT;
    if (code != 0) {
        ::close(fd);
        return code;
    }
    in_ = fd;
    if (!readBuffer_) readBuffer_ = std::make_unique_for_overwrite<char[]>(readBlock);  // not cleared: read into
    readAt_ = readEnd_ = 0;
    return 0;
}

// Create or Append: files are written in the folder itself, never through a link
// (O_NOFOLLOW), and only when they are regular files; opening never waits.
int TextFile::openForWriting() {
    int flags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    flags |= mode_ == Mode::Append ? O_APPEND : O_CREAT | O_TRUNC;
    int fd = ::open(name_.c_str(), flags, 0644);
    return fd < 0 ? -errno : regularOrClosed(fd);
}

void TextFile::openChecked(std::string_view name, Mode mode) {
    if (int code = open(name, mode)) fatalFileError(code, name);
}

bool TextFile::readLine(std::string& line, size_t capacity) {
    line.clear();
    if (in_ < 0 || (readAt_ == readEnd_ && !fill())) return false;
    // Up to `capacity` more characters of the line, in their order.
    const auto keep = [&](const char* text, size_t size) {
        if (line.size() < capacity) line.append(text, std::min(size, capacity - line.size()));
    };
    bool carriageReturn = false;  // held back until it is known not to end the line
    for (;;) {
        if (readAt_ == readEnd_ && !fill()) return true;  // the last line, without LF
        const char* start = readBuffer_.get() + readAt_;
        const size_t left = readEnd_ - readAt_;
        const char* lineFeed = static_cast<const char*>(std::memchr(start, '\n', left));
        const size_t size = lineFeed ? static_cast<size_t>(lineFeed - start) : left;
        readAt_ += size + (lineFeed ? 1 : 0);
        if (size > 0) {
            if (carriageReturn) keep("\r", 1);
            carriageReturn = start[size - 1] == '\r';
            keep(start, size - (carriageReturn ? 1 : 0));
        }
        if (lineFeed) return true;
    }
}

// The next block of the file; false at its end. A file that fails to read is never taken
// as ended there: the program ends with a report.
bool TextFile::fill() {
    for (;;) {
        const ssize_t n = ::read(in_, readBuffer_.get(), readBlock);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fatalFileError(errno, name_);
        readAt_ = 0;
        readEnd_ = static_cast<size_t>(n);
        return n > 0;
    }
}

bool TextFile::atEnd() {
    if (in_ < 0) return true;
    return readAt_ == readEnd_ && !fill();
}

void TextFile::write(std::string_view text) { put(text, {}); }

void TextFile::writeLine(std::string_view text) { put(text, "\r\n"); }

void TextFile::put(std::string_view text, std::string_view end) {
    if (int code = fileOperation("write", name_)) fail(code);
    if (fd_ < 0) fail(EBADF);
    if (mode_ != Mode::Replace) {
        // A line goes to the file in one write, so that a failure leaves no part of it.
        std::string whole;
        if (!end.empty()) {
            whole.reserve(text.size() + end.size());
            whole.append(text).append(end);
            text = whole;
        }
        if (int code = writeAll(fd_, text)) fail(code);
        return;
    }
    // A new version is written in large blocks: it counts only once it is complete and put
    // in place, so nothing of it needs to reach the system line by line.
    buffer_.append(text).append(end);
    if (buffer_.size() >= replaceBlock) flushBuffer();
}

void TextFile::flushBuffer() {
    flushed_ = true;
    const int code = writeAll(fd_, buffer_);
    buffer_.clear();
    if (code) fail(code);
}

int TextFile::finishWriting() {
    int code = buffer_.empty() ? 0 : writeAll(fd_, buffer_);
    buffer_.clear();
    // Named by the file written: in Replace mode the new version under its temporary name.
    const std::string& written = mode_ == Mode::Replace ? tempName_ : name_;
    if (code == 0) code = fileOperation("sync", written);
    if (code == 0 && ::fsync(fd_) != 0) code = errno;
    if (code == 0) code = fileOperation("close", written);
    if (code != 0) cutAppended();
    if (::close(fd_) != 0 && code == 0) code = errno;
    fd_ = -1;
    return code;
}

// An append that failed leaves nothing of itself: the file is cut back to its size before
// the append, so that no part of a line stays at its end.
void TextFile::cutAppended() {
    if (mode_ != Mode::Append || appendStart_ < 0 || fd_ < 0) return;
    if (::ftruncate(fd_, appendStart_) == 0) ::fsync(fd_);
}

int TextFile::close() {
    if (in_ >= 0) {
        ::close(in_);
        in_ = -1;
        readAt_ = readEnd_ = 0;
        return 0;
    }
    if (fd_ < 0) return 0;
    if (mode_ == Mode::Replace && !flushed_ && holds(name_, buffer_)) {
        // The file holds the new version already: it stays as it is, and nothing is synced.
        discard();
        return 0;
    }
    int code = finishWriting();
    if (mode_ == Mode::Replace && code == 0) {
        code = fileOperation("put in place", name_);
        if (code == 0 && ::rename(tempName_.c_str(), name_.c_str()) != 0) code = errno;
    }
    if (code == 0) {
        syncCurrentDirectory();
        tempName_.clear();
    } else {
        removeTemporary();
    }
    return code;
}

void TextFile::discard() {
    buffer_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    removeTemporary();
}

// Replace: a new version that will not be put in place takes no room on the disk.
void TextFile::removeTemporary() {
    if (mode_ == Mode::Replace && !tempName_.empty()) ::unlink(tempName_.c_str());
    tempName_.clear();
}

// A write that failed: the file is closed, a new version dropped, and the program ends
// with the report.
void TextFile::abandon(int code, std::string_view name) {
    discard();
    fatalFileError(code, name);
}

void TextFile::closeChecked() {
    if (int code = close()) fatalFileError(code, name_);
}

void TextFile::closeKeeping(std::string_view keepAs) {
    if (int code = finishWriting()) abandon(code, name_);
    if (isRegularFile(name_)) {
        setNormalAttributes(keepAs);
        // The file is about to be replaced by a rename, so its data can simply keep a second
        // name rather than be copied.
        if (int code = keepCopy(name_, keepAs)) abandon(code, keepAs);
    }
    if (int code = fileOperation("put in place", name_)) abandon(code, name_);
    if (::rename(tempName_.c_str(), name_.c_str()) != 0) abandon(errno, name_);
    tempName_.clear();
    syncCurrentDirectory();
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

long FileLock::acquire(std::string_view name) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    failure_ = fileOperation("lock", name);
    const std::string path = resolveName(name);
    // A held lock is found without writing: the file is opened, not created, when it is there.
    int fd = failure_ ? -1 : ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && !failure_ && errno == ENOENT)
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0 && !failure_) failure_ = errno;
    if (fd < 0) return -1;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_SETLK, &lock) != 0) return lockHolder(fd, lock, failure_);
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) writeAll(fd, pid);
    fd_ = fd;
    return 0;
}

std::string fileErrorText(int code) {
    if (code == ELOOP) return "it is a link";
    std::string text = std::strerror(code == 0 ? EIO : code);
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

void TextFile::fail(int code) {
    buffer_.clear();
    cutAppended();
    abandon(code, name_);
}

}  // namespace platform
