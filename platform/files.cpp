#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

namespace platform {
namespace {

bool isRegularFile(const std::string& name) {
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Makes a rename or a new file itself durable.
void syncCurrentDirectory() {
    int fd = ::open(".", O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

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

int renameFile(std::string_view from, std::string_view to) {
    std::string source = resolveName(from);
    std::string target = resolveName(to);
    if (!isRegularFile(source)) return ENOENT;
    if (::rename(source.c_str(), target.c_str()) != 0) return errno;
    syncCurrentDirectory();
    return 0;
}

int eraseFile(std::string_view name) {
    std::string path = resolveName(name);
    if (!isRegularFile(path)) return ENOENT;
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
}

int setNormalAttributes(std::string_view name) {
    std::string path = resolveName(name);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno;
    return ::chmod(path.c_str(), st.st_mode | S_IWUSR) == 0 ? 0 : errno;
}

void fatalFileError(int code, std::string_view name) {
    throw FatalFileError{code == 0 ? EIO : code, std::string(name)};
}

TextFile::~TextFile() {
    if (!file_) return;
    std::fclose(file_);
    if (mode_ == Mode::Replace) ::unlink(tempName_.c_str());
}

int TextFile::open(std::string_view name, Mode mode) {
    if (file_) close();
    mode_ = mode;
    name_ = resolveName(name);
    const char* how = "rb";
    std::string path = name_;
    switch (mode) {
        case Mode::Read: how = "rb"; break;
        case Mode::Create: how = "wb"; break;
        case Mode::Append:
            if (!isRegularFile(name_)) return ENOENT;
            how = "ab";
            break;
        case Mode::Replace:
            tempName_ = name_ + ".tmp";
            path = tempName_;
            how = "wb";
            break;
    }
    if (mode == Mode::Read && !isRegularFile(name_)) return ENOENT;
    file_ = std::fopen(path.c_str(), how);
    return file_ ? 0 : errno;
}

void TextFile::openChecked(std::string_view name, Mode mode) {
    if (int code = open(name, mode)) fatalFileError(code, name);
}

bool TextFile::readLine(std::string& line, size_t capacity) {
    line.clear();
    if (!file_) return false;
    int c = std::fgetc(file_);
    if (c == EOF) return false;
    bool carriageReturn = false;  // held back until it is known not to end the line
    for (; c != EOF && c != '\n'; c = std::fgetc(file_)) {
        if (carriageReturn && line.size() < capacity) line += '\r';
        carriageReturn = c == '\r';
        if (!carriageReturn && line.size() < capacity) line += static_cast<char>(c);
    }
    return true;
}

bool TextFile::atEnd() {
    if (!file_) return true;
    int c = std::fgetc(file_);
    if (c == EOF) return true;
    std::ungetc(c, file_);
    return false;
}

void TextFile::write(std::string_view text) {
    if (!file_) fail(EBADF);
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) fail(errno);
}

void TextFile::writeLine(std::string_view text) {
    write(text);
    write("\r\n");
}

int TextFile::close() {
    if (!file_) return 0;
    int code = 0;
    if (mode_ != Mode::Read) {
        if (std::fflush(file_) != 0 || ::fsync(::fileno(file_)) != 0) code = errno;
    }
    if (std::fclose(file_) != 0 && code == 0) code = errno;
    file_ = nullptr;
    if (mode_ == Mode::Replace) {
        if (code == 0 && ::rename(tempName_.c_str(), name_.c_str()) != 0) code = errno;
        if (code != 0) ::unlink(tempName_.c_str());
    }
    if (mode_ != Mode::Read && code == 0) syncCurrentDirectory();
    return code;
}

void TextFile::closeChecked() {
    if (int code = close()) fatalFileError(code, name_);
}

void TextFile::fail(int code) {
    std::string name = name_;
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
        if (mode_ == Mode::Replace) ::unlink(tempName_.c_str());
    }
    fatalFileError(code, name);
}

}  // namespace platform
