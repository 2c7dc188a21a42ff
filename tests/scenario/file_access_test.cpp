// Files the logger may not read or write: a log that cannot be read is never replaced, a
// folder that cannot be written says so, a notes file that refuses a note costs only the
// note, and nothing standing under a temporary file's name stops or hijacks a write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

#include "tests/support/tavrix_run.h"

namespace {

using namespace test;

// A first run that logs two contacts as DL1ABC and quits.
void firstRun(TavrixRun& t) {
    scriptToOperating(t.sim);
    t.sim.type("ES1AA 1").keys("Ctrl+Enter").type("LY2AA 2").keys("Ctrl+Enter Alt+X y");
    t.run();
    ASSERT_EQ(t.exitCode, 0);
}

// A later start through every set-up screen with Enter, the contact ES1AB logged, and the
// quit.
void scriptLaterRun(platform::SimBackend& sim) {
    sim.type(" \r\r\r\r\r\r\r\r").after(100).type("\r").keys("n").after(100);
    sim.type("ES1AB 3").keys("Ctrl+Enter Alt+X y");
}

// Every file of the folder with its bytes.
std::map<std::string, std::string> folderFiles() {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        files[entry.path().filename().string()] = TavrixRun::readFile(entry.path().string());
    return files;
}

// A later start whose log or lock cannot be used: the message stays until a key, then
// the program ends with code 1 and the file error's report, every file as it was.
void expectStartRefused(TavrixRun& t, const std::string& message, int code) {
    const auto before = folderFiles();
    t.sim.type(" \r").snapshot("refused").type("x");
    scriptLaterRun(t.sim);
    testing::internal::CaptureStderr();
    t.run();
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(t.exitCode, 1);
    EXPECT_EQ(rowOf(t.sim.snapshotOf("refused"), 6, 15, 64), message);
    EXPECT_NE(report.find("file error " + std::to_string(code)), std::string::npos) << report;
    EXPECT_EQ(folderFiles(), before);
}

TEST(FileAccess, ALogOrFolderThatCannotBeUsedEndsTheStartAndChangesNothing) {
    struct Case {
        const char* operation;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"open DL1ABC.LOG read", EACCES, "DL1ABC.LOG cannot be read: permission denied"},
        {"open DL1ABC.LOG read", EIO, "DL1ABC.LOG cannot be read: input/output error"},
        {"lock DL1ABC.lck", EACCES, "DL1ABC.lck cannot be made: permission denied"},
        {"lock DL1ABC.lck", EROFS, "DL1ABC.lck cannot be made: read-only file system"},
        {"check .", EACCES, "The folder of DL1ABC.LOG cannot be written: permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TavrixRun t;
        firstRun(t);
        t.restart();
        t.sim.failFileOperationsNamed(c.operation, c.code);
        expectStartRefused(t, c.message, c.code);
    }
}

// The same with the real permissions of the log and the folder; the superuser reads and
// writes anything, so there the cases cannot be made.
TEST(FileAccess, ALogOrFolderTheUserMayNotUseEndsTheStart) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser may read any file";
    TavrixRun t;
    firstRun(t);
    ASSERT_EQ(::chmod("DL1ABC.LOG", 0), 0);
    t.restart();
    expectStartRefused(t, "DL1ABC.LOG cannot be read: permission denied", EACCES);
    ::chmod("DL1ABC.LOG", 0644);
    ASSERT_EQ(::chmod(".", 0555), 0);  // a folder the user may not write
    t.restart();
    expectStartRefused(t, "The folder of DL1ABC.LOG cannot be written: permission denied", EACCES);
    ::chmod(".", 0755);
}

// A folder that is not a log under the log's name is not taken for a missing log.
TEST(FileAccess, AFolderUnderTheLogsNameEndsTheStart) {
    TavrixRun t;
    firstRun(t);
    std::filesystem::remove("DL1ABC.LOG");
    std::filesystem::create_directory("DL1ABC.LOG");
    t.restart();
    expectStartRefused(t, "DL1ABC.LOG cannot be read: is a directory", EISDIR);
    EXPECT_TRUE(std::filesystem::is_directory("DL1ABC.LOG"));
}

// A notes file that cannot be written refuses the note with a message until a key; the
// contest goes on and its log is whole.
TEST(FileAccess, ANoteThatCannotBeWrittenIsRefusedAndTheLoggerGoesOn) {
    struct Case {
        const char* name;
        bool link;              // DL1ABC.NOT links to a file elsewhere
        const char* refused;    // a file operation refused as to a user who may not write
        const char* message;
    };
    const Case cases[] = {
        {"a link to a file elsewhere", true, "", " DL1ABC.NOT: it is a link, not written"},
        {"a file the user may not write", false, "open DL1ABC.NOT",
         " DL1ABC.NOT: permission denied, not written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavrixRun t;
        firstRun(t);
        const std::string outside = (t.folder.path().parent_path() /
                                     ("tavrix-notes-" + std::to_string(::getpid()))).string();
        TavrixRun::writeFile(outside, "elsewhere\r\n");
        if (c.link) std::filesystem::create_symlink(outside, "DL1ABC.NOT");
        t.restart();
        t.sim.failFileOperationsNamed(c.refused, EACCES);
        t.sim.type(" \r\r\r\r\r\r\r\r").after(100).type("\r").keys("n").after(100);
        t.sim.type("ES1AB 3").keys("Alt+R").type("hello\r").snapshot("note").type("x");
        t.sim.keys("Ctrl+Enter Alt+X y");
        testing::internal::CaptureStderr();
        t.run();
        const std::string report = testing::internal::GetCapturedStderr();
        EXPECT_EQ(t.exitCode, 0) << report;
        EXPECT_EQ(rowOf(t.sim.snapshotOf("note"), 22, 3, 51), c.message);
        EXPECT_EQ(TavrixRun::readFile(outside), "elsewhere\r\n");
        const std::string log = TavrixRun::readFile("DL1ABC.LOG");
        EXPECT_EQ(qsoLines(log).size(), 3u);
        EXPECT_NE(log.find("END-OF-LOG:"), std::string::npos);
        std::filesystem::remove(outside);
    }
}

// Whatever stands under a temporary file's name (a FIFO, a folder, a link, a left-over
// version) neither stops the program nor is written through: the start's new log, the
// ".old" copy and the settings at the quit are written beside it.
TEST(FileAccess, NothingUnderATemporaryNameStopsOrHijacksAWrite) {
    struct Case {
        const char* name;
        const char* kind;
    };
    const Case cases[] = {
        {"DL1ABC.LOG.tmp", "fifo"},  {"DL1ABC.old.tmp", "fifo"},
        {"TAVRIX.INI.tmp", "fifo"},  {"TAVRIX.INI.tmp", "folder"},
        {"DL1ABC.LOG.tmp", "link"},  {"TAVRIX.INI.tmp", "left-over"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.kind);
        TavrixRun t;
        firstRun(t);
        const std::string outside = (t.folder.path().parent_path() /
                                     ("tavrix-target-" + std::to_string(::getpid()))).string();
        TavrixRun::writeFile(outside, "elsewhere\r\n");
        const std::string kind = c.kind;
        if (kind == "fifo") {
            ASSERT_EQ(::mkfifo(c.name, 0644), 0);
        }
        if (kind == "folder") std::filesystem::create_directory(c.name);
        if (kind == "link") std::filesystem::create_symlink(outside, c.name);
        if (kind == "left-over") TavrixRun::writeFile(c.name, "part of an older vers");
        t.restart();
        scriptLaterRun(t.sim);
        t.run();
        EXPECT_EQ(t.exitCode, 0);
        const std::string log = TavrixRun::readFile("DL1ABC.LOG");
        EXPECT_EQ(qsoLines(log).size(), 3u);
        EXPECT_NE(log.find("END-OF-LOG:"), std::string::npos);
        EXPECT_EQ(qsoLines(TavrixRun::readFile("DL1ABC.old")).size(), 2u);
        EXPECT_EQ(TavrixRun::readFile("TAVRIX.INI").rfind("DL1ABC\r\n", 0), 0u);
        EXPECT_EQ(TavrixRun::readFile(outside), "elsewhere\r\n");
        std::filesystem::remove(outside);
    }
}

}  // namespace
