#pragma once
// Text files in the current directory: CR LF written, CR LF or LF read, names found
// without regard to case. Unchecked operations return an error code (0 = success);
// checked ones end the program with a report naming the code. Every write reaches the
// operating system at once, and every written file reaches the device when it is closed.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TextFile {
public:
    enum class Mode {
        Read,     // open an existing file for reading
        Create,   // create or truncate
        Append,   // open an existing file for appending
        Replace,  // write a new version beside the file, in a new file of its own; closing
                  // puts it in place at once, a failure or an abandoned version removes it;
                  // a short version the file already holds leaves the file untouched
    };

    TextFile() = default;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();

    int open(std::string_view name, Mode mode);
    void openChecked(std::string_view name, Mode mode);
    bool isOpen() const { return in_ >= 0 || fd_ >= 0; }

    // Reads the next line, keeping at most `capacity` characters of it; false at the end.
    // A read that fails is checked: a file is never taken as ended where it could not be read.
    bool readLine(std::string& line, size_t capacity);
    bool atEnd();

    // Writes are checked.
    void write(std::string_view text);
    void writeLine(std::string_view text = {});

    int close();
    void closeChecked();
    // Replace mode: the new version is dropped; the file keeps the version it had.
    void discard();
    // Replace mode: the version being replaced, if there is one, is kept under `keepAs`
    // before the new one takes its place; at every moment the file's name holds a whole
    // version. Checked.
    void closeKeeping(std::string_view keepAs);

private:
    int openForReading();
    int openForWriting();
    bool fill();
    void removeTemporary();
    [[noreturn]] void abandon(int code, std::string_view name);
    int finishWriting();
    void put(std::string_view text, std::string_view end);  // write and writeLine
    void flushBuffer();
    void cutAppended();
    [[noreturn]] void fail(int code);

    int in_ = -1;  // reading, a block at a time into readBuffer_
    std::unique_ptr<char[]> readBuffer_;
    size_t readAt_ = 0, readEnd_ = 0;  // the bytes of the buffer not yet taken
    static constexpr size_t readBlock = 64 * 1024;
    int fd_ = -1;              // writing
    Mode mode_ = Mode::Read;
    std::string name_;      // the name as found on disk
    std::string tempName_;  // Replace: the new version while it is written
    long appendStart_ = -1;  // Append: the file's size when it was opened
    std::string buffer_;     // Replace: written in blocks of this size
    bool flushed_ = false;   // Replace: a block of the new version was written
    static constexpr size_t replaceBlock = 64 * 1024;
};

// An exclusive lock on a file of the folder for as long as the object lives; the system
// releases it when the process ends, however it ends. The file is created when missing and
// holds the process number of the holder.
class FileLock {
  public:
    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();
    // 0 when the lock is held now; otherwise the process that holds it (-1: not known, or
    // the file cannot be made or locked at all, and then failure() says why).
    long acquire(std::string_view name);
    int failure() const { return failure_; }

  private:
    int fd_ = -1;
    int failure_ = 0;
};

// The name of an existing regular file that matches without regard to case, or the name
// as given when none does.
std::string resolveName(std::string_view name);
bool fileExists(std::string_view name);
// Whether two names, each found without regard to case, are one existing file.
bool sameFile(std::string_view a, std::string_view b);
// 0 when this process may make and replace files in the current folder, else why not.
int folderWriteError();
// A data file the program ships (DXCC.lst, STNS.LST, Texts.lst): the folder's own when it
// has one, else the installed copy beside the program (../share/tavrix/ from its bin/),
// else the name as given.
std::string dataFile(std::string_view name);
// The user's own settings folder: $XDG_CONFIG_HOME/tavrix, else ~/.config/tavrix.
std::string userSettingsFolder();
// A settings file: the folder's own when it has one, else the one in the backend's user
// settings folder, else none (empty).
std::string settingsFile(std::string_view name);
// Whether others than the file's owner (its group, everyone) may read it.
bool readableByOthers(std::string_view path);
int renameFile(std::string_view from, std::string_view to);
int eraseFile(std::string_view name);
// Makes the file writable again, as clearing a read-only attribute does.
int setNormalAttributes(std::string_view name);
// A durable copy of a file under another name, replacing what had that name.
int copyFile(std::string_view from, std::string_view to);

// The regular files of the current directory whose name, without regard to case, is
// `name`, or with `anyExtension` also `name` followed by a dot and anything; in the order
// the directory lists them, each as its name stands on disk.
std::vector<std::string> findFiles(std::string_view name, bool anyExtension);

[[noreturn]] void fatalFileError(int code, std::string_view name);
// Why a file operation failed, as a message to the operator says it: "permission denied".
std::string fileErrorText(int code);

}  // namespace platform
