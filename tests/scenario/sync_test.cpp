// The log and the settings reach the device before the program goes on: the system calls
// fsync, close and rename are watched in this test program (its own definitions stand in
// front of the C library's), so a write left in the page cache or an unchecked close shows.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>

#include "tests/support/tavrix_run.h"

namespace {

// The calls seen while `on`: "fsync DL1ABC.LOG", "close DL1ABC.LOG", "rename A B"; "." is
// the folder. A close that ends a write (right after the file's fsync) of a file whose name
// holds `failClose` reports EIO, after `closesBefore` such closes.
struct Watch {
    bool on = false;
    std::vector<std::string> calls;
    std::string failClose;
    int closesBefore = 0;
};

// Never destroyed: the C library still closes files after the program's statics are gone.
Watch& watch() {
    static Watch* w = new Watch;
    return *w;
}

std::string baseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

std::string fileOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) return ".";
    char path[PATH_MAX];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    return n > 0 ? baseName(std::string(path, static_cast<size_t>(n))) : "?";
}

template <typename Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

// True when this close is the one to fail.
bool closeFails(const std::string& file) {
    Watch& w = watch();
    const bool endsWrite = w.calls.size() > 1 && w.calls[w.calls.size() - 2] == "fsync " + file;
    if (!w.on || w.failClose.empty() || file.find(w.failClose) == std::string::npos || !endsWrite)
        return false;
    return w.closesBefore-- == 0;
}

}  // namespace

extern "C" int fsync(int fd) {
    if (watch().on) watch().calls.push_back("fsync " + fileOf(fd));
    static auto real = next<int (*)(int)>("fsync");
    return real(fd);
}

extern "C" int close(int fd) {
    const std::string file = watch().on ? fileOf(fd) : std::string();
    if (watch().on) watch().calls.push_back("close " + file);
    static auto real = next<int (*)(int)>("close");
    const int result = real(fd);
    if (!closeFails(file)) return result;
    errno = EIO;
    return -1;
}

extern "C" int rename(const char* from, const char* to) noexcept {
    if (watch().on) watch().calls.push_back("rename " + baseName(from) + " " + baseName(to));
    static auto real = next<int (*)(const char*, const char*)>("rename");
    return real(from, to);
}

namespace {

using namespace test;
using Calls = std::vector<std::string>;

// A folder whose log holds one contact, started again and scripted up to the contact cycle.
void startAgain(TavrixRun& t) {
    scriptToOperating(t.sim);
    t.sim.type("LY2ABC 5").keys("Ctrl+Enter Alt+X").type("y");
    t.run();
    ASSERT_EQ(t.exitCode, 0);
    t.restart();
    t.sim.type(" \r\r\r\r\r\r\r\r").after(100).type("\r").keys("n").after(100);
}

// Runs the script with the system calls watched (and the close of `failClose` failing after
// `closesBefore` of its closes); the calls.
Calls watched(TavrixRun& t, const std::string& failClose = "", int closesBefore = 0) {
    watch() = Watch{true, {}, failClose, closesBefore};
    t.run();
    watch().on = false;
    return watch().calls;
}

std::string listed(const Calls& calls) {
    std::string text;
    for (const std::string& c : calls) text += c + "\n";
    return text;
}

// The new version of `target` was put in place by a rename from a file that had been synced
// and closed; the folder was synced after the rename. From `from` on; the rename's place.
Calls::const_iterator expectPutInPlace(const Calls& calls, const std::string& target,
                                       Calls::const_iterator from) {
    const std::string renaming = " " + target;
    const auto renamed = std::find_if(from, calls.end(), [&](const std::string& c) {
        return c.rfind("rename ", 0) == 0 && c.size() > renaming.size() &&
               c.compare(c.size() - renaming.size(), renaming.size(), renaming) == 0;
    });
    if (renamed == calls.end()) {
        ADD_FAILURE() << target << " was not put in place:\n" << listed(calls);
        return renamed;
    }
    const std::string temporary = renamed->substr(7, renamed->size() - 7 - renaming.size());
    const auto synced = std::find(from, renamed, "fsync " + temporary);
    EXPECT_NE(synced, renamed) << temporary << " was not synced:\n" << listed(calls);
    EXPECT_NE(std::find(synced, renamed, "close " + temporary), renamed) << listed(calls);
    EXPECT_NE(std::find(renamed, calls.end(), "fsync ."), calls.end())
        << "the folder was not synced:\n" << listed(calls);
    return renamed;
}

TEST(Sync, TheRegeneratedLogIsSyncedBeforeItIsPutInPlace) {
    TavrixRun t;
    startAgain(t);
    const Calls calls = watched(t);
    ASSERT_TRUE(t.scriptEnded);
    expectPutInPlace(calls, "DL1ABC.LOG", calls.begin());
}

TEST(Sync, TheLogRewrittenByADeletionIsSyncedBeforeItIsPutInPlace) {
    TavrixRun t;
    startAgain(t);
    t.sim.keys("Alt+Y");
    const Calls calls = watched(t);
    ASSERT_TRUE(t.scriptEnded);
    const auto atStart = expectPutInPlace(calls, "DL1ABC.LOG", calls.begin());
    ASSERT_NE(atStart, calls.end());
    expectPutInPlace(calls, "DL1ABC.LOG", atStart + 1);
}

// Each contact's line is synced and the log closed before the program reads a key again:
// the run stops at the key after the second contact.
TEST(Sync, EveryContactIsSyncedToTheLogBeforeItsCommitReturns) {
    TavrixRun t;
    startAgain(t);
    t.sim.type("OH2BH 7").keys("Ctrl+Enter").type("ES1AB 9").keys("Ctrl+Enter");
    const Calls calls = watched(t);
    ASSERT_TRUE(t.scriptEnded);
    ASSERT_EQ(tavrix::logBook().count(), 3);
    const auto atStart = expectPutInPlace(calls, "DL1ABC.LOG", calls.begin());
    ASSERT_NE(atStart, calls.end());
    Calls ofTheLog;
    std::copy_if(atStart + 1, calls.end(), std::back_inserter(ofTheLog),
                 [](const std::string& c) { return c.find(" DL1ABC.LOG") == c.size() - 11; });
    const Calls twoAppends = {"fsync DL1ABC.LOG", "close DL1ABC.LOG", "fsync DL1ABC.LOG",
                              "close DL1ABC.LOG"};
    EXPECT_EQ(ofTheLog, twoAppends) << listed(calls);
}

TEST(Sync, TheSettingsWrittenAtQuitAreSyncedBeforeTheyArePutInPlace) {
    TavrixRun t;
    startAgain(t);
    t.sim.type("OH2BH 7").keys("Ctrl+Enter Alt+X").type("y");  // the next serial number is new
    const Calls calls = watched(t);
    ASSERT_EQ(t.exitCode, 0);
    expectPutInPlace(calls, "TAVRIX.INI", calls.begin());
}

// Settings that are the same at quit as in their files are not written again: neither file
// is synced, renamed or left with a new version beside it.
TEST(Sync, SettingsUnchangedAtQuitLeaveTheirFilesAlone) {
    TavrixRun t;
    startAgain(t);
    t.sim.keys("Alt+X").type("y");
    const Calls calls = watched(t);
    ASSERT_EQ(t.exitCode, 0);
    for (const std::string& call : calls) {
        const bool written = call.rfind("fsync ", 0) == 0 || call.rfind("rename ", 0) == 0;
        EXPECT_FALSE(written && (call.find("TAVRIX.INI") != std::string::npos ||
                                 call.find("tavrix.state") != std::string::npos))
            << listed(calls);
    }
    EXPECT_FALSE(std::filesystem::exists("TAVRIX.INI.tmp"));  // the run's folder is the current one
}

// A close that fails ends the program with the file error report, wherever it is met.
TEST(Sync, AFailingCloseEndsTheProgramWithAReport) {
    struct Case {
        const char* what;
        const char* keys;  // after the start
        const char* file;  // whose close fails
        int closesBefore;
    };
    const Case cases[] = {
        {"the regenerated log", "", "DL1ABC.LOG", 0},
        {"a contact's append", "Ctrl+Enter", "DL1ABC.LOG", 1},
        {"the rewrite", "Alt+Y", "DL1ABC.LOG", 1},
        {"the settings at quit", "Ctrl+Enter Alt+X", "TAVRIX.INI", 0},
    };
    for (const Case& c : cases) {
        TavrixRun t;
        startAgain(t);
        t.sim.type("OH2BH 7").keys(c.keys).type("y");
        testing::internal::CaptureStderr();
        watched(t, c.file, c.closesBefore);
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_EQ(t.exitCode, 1) << c.what;
        EXPECT_NE(report.find("file error 5 "), std::string::npos) << c.what << ": " << report;
        EXPECT_NE(report.find(std::string("on ") + c.file), std::string::npos) << report;
    }
}

}  // namespace
