// Crash safety: the program stopped at any file operation through a start-up that
// regenerates the log and through a few commits, or a file operation failing as on a full
// disk; the next start recovers every contact that had been committed.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <map>
#include <sstream>

#include "tests/support/tavrix_run.h"

namespace {

using namespace test;
using tavrix::entry;
using tavrix::logBook;

constexpr int contactsBefore = 3;
constexpr int contactsTyped = 2;

// The files of a folder after a first run that logged three contacts and quit.
std::map<std::string, std::string> firstRunFiles() {
    TavrixRun t;
    t.sim.type(" dl1abc\ry\rJo\r\rStreet\r\r")
        .keys("Down")
        .type("\r\r")
        .type("05LY2ABC 5")
        .keys("Ctrl+Enter")
        .type("06OH2BH 7")
        .keys("Ctrl+Enter")
        .type("07ES1AB 9")
        .keys("Ctrl+Enter")
        .keys("Alt+X")
        .type("y");
    t.run();
    EXPECT_EQ(t.exitCode, 0);
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        files[entry.path().filename().string()] = TavrixRun::readFile(entry.path().string());
    return files;
}

// The second run: the start-up regenerates the log, two contacts, quit.
void scriptSecondRun(platform::SimBackend& sim) {
    sim.type(" \r\r\r\r\r\r\r")
        .after(100)
        .type("\r\r")
        .type("15SM5AAA 5")
        .keys("Ctrl+Enter")
        .type("16OH1AA 6")
        .keys("Ctrl+Enter")
        .keys("Alt+X")
        .type("y");
}

// Every QSO line of the log is whole.
void expectWholeLines(const std::string& log) {
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("QSO:", 0) == 0) {
            EXPECT_EQ(line.size(), 88u) << line;  // with its CR
        }
    }
}

// Starts again and checks that the committed contacts are all there, in order.
void expectRecovered(TavrixRun& t, int committed, long n) {
    t.restart();
    t.sim.type(" \r\r\r\r\r\r\r");
    t.run();
    ASSERT_TRUE(t.scriptEnded) << n;
    EXPECT_GE(logBook().count(), contactsBefore + committed) << "stopped at operation " << n;
    EXPECT_LE(logBook().count(), contactsBefore + contactsTyped) << n;
    const char* calls[] = {"LY2ABC", "OH2BH", "ES1AB", "SM5AAA", "OH1AA"};
    for (int i = 0; i < logBook().count(); ++i)
        EXPECT_EQ(logBook().records()[i].call.str().find(calls[i]), 0u) << n;
    expectWholeLines(TavrixRun::readFile("DL1ABC.LOG"));
}

// The temporary files left in the folder, by name.
std::string temporaryFiles() {
    std::string names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) names += name + " ";
    }
    return names;
}

// Contacts whose commit returned: the serial number had moved on from 004.
int committedContacts() {
    return std::max(0, entry().sentNumber - 4);
}

// The second run corrects the last contact in the log editor, opened with Alt+E from the
// time field: the whole log is rewritten, the old one kept as ".bak".
void scriptEditingRun(platform::SimBackend& sim) {
    sim.type(" \r\r\r\r\r\r\r")
        .after(100)
        .type("\r\r")
        .keys("Alt+E")
        .type("X")
        .keys("Esc")
        .keys("Alt+X")
        .type("y");
}

// A run in a folder holding `files`, stopped at file operation `n`; true when it was
// stopped, false when it went through.
bool crashedAt(TavrixRun& t, const std::map<std::string, std::string>& files,
               void (*script)(platform::SimBackend&), long n) {
    for (const auto& [name, contents] : files) TavrixRun::writeFile(name, contents);
    script(t.sim);
    t.sim.crashAtFileOperation(n);
    try {
        t.run();
    } catch (const platform::SimulatedCrash&) {
        return true;
    }
    return false;
}

TEST(Durability, ACrashAtAnyFileOperationLosesNoCommittedContact) {
    const auto files = firstRunFiles();
    bool finished = false;
    for (long n = 1; !finished && n < 400; ++n) {
        TavrixRun t;
        const bool crashed = crashedAt(t, files, scriptSecondRun, n);
        finished = !crashed;
        int committed = crashed ? committedContacts() : contactsTyped;
        expectRecovered(t, committed, n);
    }
    EXPECT_TRUE(finished);
}

// The file operations whose failure the program meets on purpose and goes on: each by
// the first words of its name.
bool failureHandled(const std::string& operation) {
    static const char* const handled[] = {
        // Files read at start: one that cannot be opened is taken as missing, each with its
        // notice (no prefix table, no known stations, the shipped messages, the default
        // settings). The log is not among them: one that cannot be read ends the start.
        "open DXCC.lst read",
        "open STNS.LST read",
        "open Texts.lst read",
        "open TAVRIX.INI read",
        "open tavrix.state read",
        "open tavrix.conf read",
        // Making a file writable before it is replaced: a failure shows at the write that
        // follows, which is checked.
        "attributes DL1ABC.old",
        "attributes TAVRIX.INI",
        // Syncing the folder after a rename: best effort, as not every file system can.
        "sync .",
    };
    for (const char* h : handled)
        if (operation.rfind(h, 0) == 0) return true;
    return false;
}

TEST(Durability, AFailingFileOperationEndsWithAReportAndLosesNothing) {
    const auto files = firstRunFiles();
    bool finished = false;
    int failures = 0;
    for (long n = 1; !finished && n < 400; ++n) {
        TavrixRun t;
        for (const auto& [name, contents] : files) TavrixRun::writeFile(name, contents);
        scriptSecondRun(t.sim);
        t.sim.failAtFileOperation(n, ENOSPC);
        testing::internal::CaptureStderr();
        t.run();
        std::string report = testing::internal::GetCapturedStderr();
        finished = t.sim.fileOperations() < n;  // no operation failed: the run is through
        if (!finished) {
            const std::string& operation = t.sim.fileOperationName(n);
            if (!failureHandled(operation)) {
                ++failures;
                EXPECT_EQ(t.exitCode, 1) << "a failure at " << operation << " was not reported";
                EXPECT_NE(report.find("tavrix: file error 28"), std::string::npos)
                    << operation << ": " << report;
            }
        }
        if (!finished) {
            EXPECT_EQ(temporaryFiles(), "") << "left after a failure at " << t.sim.fileOperationName(n);
        }
        int committed = committedContacts();
        expectRecovered(t, committed, n);
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(failures, 20);
}

TEST(Durability, ACrashDuringALogRewriteLeavesTheWholeOldOrNewLog) {
    const auto files = firstRunFiles();
    bool finished = false;
    for (long n = 1; !finished && n < 400; ++n) {
        TavrixRun t;
        finished = !crashedAt(t, files, scriptEditingRun, n);
        t.restart();
        t.sim.type(" \r\r\r\r\r\r\r");
        t.run();
        ASSERT_EQ(logBook().count(), contactsBefore) << "stopped at operation " << n;
        const std::string last = logBook().records()[2].call.str();
        EXPECT_TRUE(last == "ES1AB       " || last == "XES1AB      ") << n << ": " << last;
        if (finished) {
            EXPECT_EQ(last, "XES1AB      ");  // the run went through: the correction is kept
        }
        expectWholeLines(TavrixRun::readFile("DL1ABC.LOG"));
    }
    EXPECT_TRUE(finished);
}

}  // namespace

namespace {

// The file-size limit of the process for one scope, and the signal it raises ignored, so
// that a write past it is a real short write that then fails (EFBIG), as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

}  // namespace

// A contact whose line the disk takes only in part: the log is cut back to the contacts
// before it, the failure is reported, and the next start reads every whole line.
TEST(Durability, AFailedAppendLeavesNoPartOfItsLine) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.type("ES1AA 1").keys("Ctrl+Enter");  // no quit: the log ends with its last contact
    t.run();
    ASSERT_TRUE(t.scriptEnded);
    const std::string before = TavrixRun::readFile("DL1ABC.LOG");
    t.restart();
    t.sim.type(" dl1abc\r\r\r\r\r\r\r\r").after(100).type("\r").keys("n").after(100);
    t.sim.type("LY2AA 2").keys("Ctrl+Enter");
    testing::internal::CaptureStderr();
    {
        FileSizeLimit limit(before.size() + 30);  // 30 bytes of the next line fit
        t.run();
    }
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(t.exitCode, 1);
    EXPECT_NE(report.find("file error"), std::string::npos) << report;
    EXPECT_EQ(TavrixRun::readFile("DL1ABC.LOG"), before);  // cut back to the contacts before
}

// A disk that fills while the start writes the log anew: the failure is reported, the log
// stays as it was, and no part of the new log is left taking the room that is short. (The
// previous log kept as ".old" takes no room: it is the same data under a second name.)
TEST(Durability, AFailedStartLeavesNoTemporaryFile) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.type("ES1AA 1").keys("Ctrl+Enter Alt+X y");
    t.run();
    ASSERT_EQ(t.exitCode, 0);
    // Lines the new log does not keep make the previous one the larger by 2 KB.
    for (int i = 0; i < 40; ++i)
        TavrixRun::appendFile("DL1ABC.LOG", "SOAPBOX: a line the new log does not keep.....\r\n");
    const std::string before = TavrixRun::readFile("DL1ABC.LOG");
    t.restart();
    t.sim.type(" \r\r\r\r\r\r\r\r").after(100).type("\r").keys("n").after(100);
    testing::internal::CaptureStderr();
    {
        FileSizeLimit limit(100);  // not even the new log's header fits
        t.run();
    }
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(t.exitCode, 1);
    EXPECT_NE(report.find("file error 27"), std::string::npos) << report;
    EXPECT_EQ(TavrixRun::readFile("DL1ABC.LOG"), before);
    EXPECT_EQ(temporaryFiles(), "");
}
