// Settings and logs damaged or written by hand never cost a contact or a start: the
// callsign read from a file is taken by the station screen's rules, a short line takes its
// defaults, and a log found under the station's name is used for the whole run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <map>

#include "tests/support/tavrix_run.h"

namespace {

using namespace test;
using tavrix::logBook;
using tavrix::settings;

// A first run that logs two contacts as DL1ABC and quits.
void firstRun(TavrixRun& t) {
    scriptToOperating(t.sim);
    t.sim.type("ES1AA 1").keys("Ctrl+Enter").type("LY2AA 2").keys("Ctrl+Enter Alt+X y");
    t.run();
    ASSERT_EQ(t.exitCode, 0);
}

// A later start through every set-up screen with Enter (`answer` after the station screen,
// then the `form`), the contact ES1AB logged, and the quit.
void laterRun(TavrixRun& t, const std::string& answer = "",
              const std::string& form = "\r\r\r\r\r\r\r") {
    t.restart();
    t.sim.type(" \r")
        .type(answer)
        .type(form)
        .after(100)
        .type("\r")
        .keys("n")
        .after(100);
    t.sim.type("ES1AB 3").keys("Ctrl+Enter Alt+X y");
    t.run();
}

// The files of the folder.
std::vector<std::string> files() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DamagedFiles, TheCallsignOfTheSettingsFileTakesTheStationScreensRules) {
    struct Case {
        const char* name;
        std::string line1;
    };
    const Case cases[] = {
        {"a NUL byte", std::string("DL1\0ABC", 7)},
        {"lower case and a trailing blank", "dl1abc "},
        {"control bytes",
         "\x1b"
         "DL1ABC\a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavrixRun t;
        firstRun(t);
        const std::string previous = TavrixRun::readFile("DL1ABC.LOG");
        TavrixRun::writeFile("TAVRIX.INI", c.line1 + "\r\n21111\r\n\r\nT1914025100\r\n");
        laterRun(t);
        ASSERT_EQ(t.exitCode, 0);
        EXPECT_EQ(settings().ownCall, "DL1ABC");
        EXPECT_EQ(qsoLines(TavrixRun::readFile("DL1ABC.LOG")).size(), 3u);  // the log went on
        EXPECT_EQ(TavrixRun::readFile("DL1ABC.old"), previous);
        EXPECT_EQ(files(), (std::vector<std::string>{"DL1ABC.LOG", "DL1ABC.lck", "DL1ABC.old",
                                                     "DXCC.lst", "TAVRIX.INI", "Texts.lst",
                                                     "tavrix.state"}));
    }
}

TEST(DamagedFiles, ShortSettingsLinesTakeTheirDefaults) {
    for (const char* lines :
         {"DL1ABC\r\n21111\r\n\r\n\r\n", "DL1ABC\r\n\r\n\r\n", "DL1ABC\r\n\r\n\r\nT\r\n"}) {
        SCOPED_TRACE(lines);
        TavrixRun t;
        firstRun(t);
        TavrixRun::writeFile("TAVRIX.INI", lines);
        laterRun(t);
        ASSERT_EQ(t.exitCode, 0);
        EXPECT_EQ(settings().cwSpeedStep, 14);
        EXPECT_EQ(qsoLines(TavrixRun::readFile("DL1ABC.LOG")).size(), 3u);
    }
}

// The CALLSIGN line of the log found: blanks and line ends are not part of the callsign;
// another callsign is asked about, and the log keeps its name either way.
TEST(DamagedFiles, TheLogFoundIsUsedForTheWholeRun) {
    struct Case {
        const char* name;
        const char* header;  // the CALLSIGN line as the log holds it
        const char* answer;  // to the question about another station's log
        const char* form;    // the set-up after it
        const char* ownCall;
        size_t linesInTheLog;  // DL1ABC.LOG at the end
    };
    const char* enters = "\r\r\r\r\r\r\r";
    const Case cases[] = {
        {"a trailing blank", "CALLSIGN: DL1ABC \r\n", "", enters, "DL1ABC", 3},
        {"CR CR LF", "CALLSIGN: DL1ABC\r\r\n", "", enters, "DL1ABC", 3},
        {"portable, continued", "CALLSIGN: DL1ABC/P\r\n", "c", enters, "DL1ABC/P", 3},
        // the other station's name and address are not offered
        {"another station, a log of its own", "CALLSIGN: DL1ABD\r\n", "n", "\rJo\r\rStreet\r\r\r\r",
         "DL1ABC", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavrixRun t;
        firstRun(t);
        std::string log = TavrixRun::readFile("DL1ABC.LOG");
        const size_t at = log.find("CALLSIGN: ");
        log.replace(at, log.find("\r\n", at) + 2 - at, c.header);
        TavrixRun::writeFile("DL1ABC.LOG", log);
        laterRun(t, c.answer, c.form);
        ASSERT_EQ(t.exitCode, 0) << t.sim.keysLeft();
        EXPECT_EQ(settings().ownCall, c.ownCall);
        const std::string after = TavrixRun::readFile("DL1ABC.LOG");
        EXPECT_EQ(qsoLines(after).size(), c.linesInTheLog);
        EXPECT_FALSE(platform::fileExists("DL1ABC-P.LOG"));
        EXPECT_FALSE(platform::fileExists("DL1ABC.LOG.tmp"));
        if (std::string(c.answer) == "n") {
            EXPECT_EQ(after, log);  // the other station's log is untouched
            EXPECT_EQ(qsoLines(TavrixRun::readFile("DL1ABC1.LOG")).size(), 1u);
        }
    }
}

}  // namespace

namespace {

// QSO lines that hold no whole contact stay in the log as they are, through the start and
// through a rewrite; a line whose number field is short is read by its fields, and its
// points are not taken for the number.
TEST(DamagedFiles, DamagedQsoLinesAreKeptAsTheyAre) {
    TavrixRun t;
    firstRun(t);
    const std::string cut = "QSO:  3500 CW 2026-05-16 1201 DL1ABC        599 003    OH2";
    const std::string blanks = "QSO:" + std::string(60, ' ');
    const std::string shortNumber =
        "QSO:  3500 CW 2026-05-16 1202 DL1ABC        599 004    OH2BH         599 5  1  OH  ";
    TavrixRun::appendFile("DL1ABC.LOG", cut + "\r\n" + blanks + "\r\n" + shortNumber + "\r\n");
    t.restart();
    t.sim.type(" \r\r\r\r\r\r\r\r").after(100).snapshot("read").type("\r").keys("n").after(100);
    t.sim.keys("Ctrl+Y");  // a rewrite
    t.run();
    bool reported = false;
    for (int r = 5; r <= 20; ++r)
        reported = reported ||
                   rowOf(t.sim.snapshotOf("read"), r, 39, 38) == "2 damaged lines kept as they are";
    EXPECT_TRUE(reported);
    const std::string log = TavrixRun::readFile("DL1ABC.LOG");
    EXPECT_NE(log.find("\r\n" + cut + "\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\r\n" + blanks + "\r\n"), std::string::npos) << log;
    ASSERT_EQ(logBook().count(), 2);  // the short-number contact went with Ctrl+Y
    // Before the rewrite: the number "5" read as it stands, the line 87 columns again.
    const std::string bak = TavrixRun::readFile("DL1ABC.bak");
    const std::string regenerated =
        "QSO:  3500 CW 2026-05-16 1202 DL1ABC        599 004    OH2BH         599 5      1  OH  "
        "\r\n";
    EXPECT_NE(bak.find(regenerated), std::string::npos) << bak;
    EXPECT_EQ(regenerated.size(), 87u + 2u);
}

}  // namespace

namespace {

// Two copies of the program in one folder: the second finds the station's log held, says
// by which process, and ends without touching a file.
TEST(DamagedFiles, ASecondCopyNeverSharesTheLog) {
    TavrixRun t;
    firstRun(t);
    tavrix::resetContestState();  // this process lets the log go before the two copies start
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t first = ::fork();
    if (first == 0) {  // the first copy: at the operating screen, holding the log
        t.restart();
        t.sim.type(" \r\r\r\r\r\r\r\r").after(100).type("\r").keys("n").after(100);
        t.run();
        [[maybe_unused]] ssize_t n = ::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char byte;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    std::map<std::string, std::string> before;
    for (const auto& name : files()) before[name] = TavrixRun::readFile(name);
    t.restart();
    t.sim.type(" \r").snapshot("held").type("x");
    t.run();
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    EXPECT_EQ(t.exitCode, 1);
    EXPECT_EQ(rowOf(t.sim.snapshotOf("held"), 6, 15, 46),
              "DL1ABC.LOG is in use by process " + std::to_string(first));
    std::map<std::string, std::string> after;
    for (const auto& name : files()) after[name] = TavrixRun::readFile(name);
    EXPECT_EQ(after, before);
}

}  // namespace

namespace {

// Links in the folder never make the logger change or create a file elsewhere: a linked
// TAVRIX.INI or ".old" is replaced by a file of the folder, its target left as it was, and
// a note through a dangling link is refused with a message while the logger goes on.
TEST(DamagedFiles, LinksAreNeverWrittenThrough) {
    const std::filesystem::path outside = std::filesystem::temp_directory_path() /
                                          ("tavrix-outside-" + std::to_string(::getpid()));
    std::filesystem::create_directories(outside);
    struct Cleanup {
        std::filesystem::path path;
        ~Cleanup() { std::filesystem::remove_all(path); }
    } cleanup{outside};
    const auto readOnly = std::filesystem::perms::owner_read | std::filesystem::perms::group_read;

    TavrixRun t;
    firstRun(t);
    TavrixRun::writeFile((outside / "settings").string(), TavrixRun::readFile("TAVRIX.INI"));
    TavrixRun::writeFile((outside / "old").string(), "not a log\r\n");
    std::filesystem::permissions(outside / "settings", readOnly);
    std::filesystem::permissions(outside / "old", readOnly);
    std::filesystem::remove("TAVRIX.INI");
    std::filesystem::create_symlink(outside / "settings", "TAVRIX.INI");
    std::filesystem::create_symlink(outside / "old", "DL1ABC.old");
    std::filesystem::create_symlink(outside / "notes", "DL1ABC.NOT");  // dangling
    const std::string settings = TavrixRun::readFile("TAVRIX.INI");

    t.restart();
    t.sim.type(" \r\r\r\r\r\r\r\r").after(100).type("\r").keys("n").after(100);
    t.sim.type("ES1AB 3").keys("Ctrl+Enter Alt+R").type("hello\r").snapshot("note").type("x");
    t.sim.keys("Alt+X").type("y");
    testing::internal::CaptureStderr();
    t.run();
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(t.exitCode, 0) << report;
    EXPECT_EQ(rowOf(t.sim.snapshotOf("note"), 22, 3, 51), " DL1ABC.NOT: it is a link, not written");
    EXPECT_FALSE(std::filesystem::exists(outside / "notes"));
    EXPECT_EQ(TavrixRun::readFile((outside / "old").string()), "not a log\r\n");
    EXPECT_EQ(std::filesystem::status(outside / "old").permissions(), readOnly);
    EXPECT_EQ(std::filesystem::status(outside / "settings").permissions(), readOnly);
    EXPECT_FALSE(std::filesystem::is_symlink("DL1ABC.old"));  // the copy is a file of the folder
    EXPECT_EQ(qsoLines(TavrixRun::readFile("DL1ABC.LOG")).size(), 3u);  // the contact is kept
    EXPECT_EQ(TavrixRun::readFile((outside / "settings").string()), settings);
}

}  // namespace

namespace {

// The contact lines of the previous log as `firstRun` wrote them, and a third, OH2BH.
struct PreviousLog {
    std::string header;  // up to the first contact
    std::string es1aa, ly2aa;
    std::string oh2bh = "QSO:  3500 CW 2026-05-16 1203 DL1ABC        599 003    OH2BH         599 005    1  OH  ";
};

PreviousLog previousLog() {
    const std::string log = TavrixRun::readFile("DL1ABC.LOG");
    const std::vector<std::string> lines = qsoLines(log);
    return {log.substr(0, log.find("QSO:")), lines.at(0), lines.at(1)};
}

// The body of a log: each contact line by its callsign, every other line as it stands,
// up to the END-OF-LOG block.
std::vector<std::string> bodyOf(const std::string& log) {
    std::vector<std::string> body;
    for (size_t at = log.find("QSO:"); at < log.size() && log.compare(at, 11, "END-OF-LOG:") != 0;) {
        const size_t end = log.find("\r\n", at);
        const std::string line = log.substr(at, end - at);
        const bool contact = line.size() == 87 && line.rfind("QSO: ", 0) == 0;
        body.push_back(contact ? line.substr(55, line.find(' ', 55) - 55) : line);
        at = end + 2;
    }
    return body;
}

// A later start on the log written, to the operating screen; "read" is the screen after
// the log was read.
void startOn(TavrixRun& t, const std::string& log) {
    TavrixRun::writeFile("DL1ABC.LOG", log);
    t.restart();
    t.sim.type(" \r\r\r\r\r\r\r\r").after(100).snapshot("read").type("\r").keys("n").after(100);
}

// The start-up's line about reading the log, from its "Reading log:" on.
std::string readingRow(const TavrixRun& t) {
    for (int r = 5; r <= 20; ++r)
        if (rowOf(t.sim.snapshotOf("read"), r, 15, 12) == "Reading log:") return rowOf(t.sim.snapshotOf("read"), r, 15, 63);
    return "";
}

// A line that holds a whole contact is read as that contact whatever comes before its tag
// and in whatever case the tag is; a line that begins like a contact but holds none is kept
// as it stood, reported, and stays in its place when a rewrite (here Alt+Y, which deletes
// the last contact) writes the log again.
TEST(DamagedFiles, EveryWholeContactIsReadAndEveryDamagedLineStaysInPlace) {
    TavrixRun t;
    firstRun(t);
    const PreviousLog p = previousLog();
    const std::string cut = "QSO:  3500 CW 2026-05-16 1201 DL1ABC        599 003    OH2";
    const std::string blanks = "qso:" + std::string(60, ' ');
    const std::string nul(3, '\0');
    struct Case {
        const char* name;
        std::vector<std::string> lines;    // after the header
        int contacts;                      // read
        std::vector<std::string> kept;     // the damaged lines
        const char* report;                // from "Reading log:" on
        std::vector<std::string> atStart;  // the log written at start
        std::vector<std::string> rewritten;
    };
    const std::string lower = "qso:" + p.oh2bh.substr(4);
    const Case cases[] = {
        {"NUL bytes before the tag", {p.es1aa, nul + p.ly2aa, cut, p.oh2bh}, 3, {cut},
         "Reading log:    3 QSOs  1 damaged line kept as it is",
         {"ES1AA", "LY2AA", cut, "OH2BH"}, {"ES1AA", "LY2AA", cut}},
        {"a leading blank, a tab and control bytes", {" " + p.es1aa, "\x1b\t" + p.ly2aa, p.oh2bh}, 3, {},
         "Reading log:    3 QSOs", {"ES1AA", "LY2AA", "OH2BH"}, {"ES1AA", "LY2AA"}},
        {"the tag in lower case; a damaged line after the last contact",
         {p.es1aa, p.ly2aa, lower, cut}, 3, {cut}, "Reading log:    3 QSOs  1 damaged line kept as it is",
         {"ES1AA", "LY2AA", "OH2BH", cut}, {"ES1AA", "LY2AA", cut}},
        {"damaged lines first and between", {cut, p.es1aa, nul + cut, blanks, p.ly2aa, p.oh2bh}, 3,
         {cut, nul + cut, blanks}, "Reading log:    3 QSOs  3 damaged lines kept as they are",
         {cut, "ES1AA", nul + cut, blanks, "LY2AA", "OH2BH"}, {cut, "ES1AA", nul + cut, blanks, "LY2AA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string log = p.header;
        for (const std::string& line : c.lines) log += line + "\r\n";
        startOn(t, log);
        t.sim.keys("Alt+Y");
        t.run();
        EXPECT_EQ(readingRow(t), c.report);
        EXPECT_EQ(logBook().count(), c.contacts - 1);  // after Alt+Y
        std::vector<std::string> kept;
        for (const tavrix::KeptLine& line : logBook().damagedLines()) kept.push_back(line.text);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(bodyOf(TavrixRun::readFile("DL1ABC.bak")), c.atStart);
        EXPECT_EQ(bodyOf(TavrixRun::readFile("DL1ABC.LOG")), c.rewritten);
    }
}

// A contact written by hand in lower case is read as it was meant: "cw" is CW.
TEST(DamagedFiles, AModeInLowerCaseIsReadAsThatMode) {
    TavrixRun t;
    firstRun(t);
    const PreviousLog p = previousLog();
    std::string lower = p.oh2bh;
    lower.replace(11, 2, "cw");
    startOn(t, p.header + lower + "\r\n");
    t.run();
    ASSERT_EQ(logBook().count(), 1);
    EXPECT_EQ(logBook().at(1).mode, "CW");
    EXPECT_EQ(qsoLines(TavrixRun::readFile("DL1ABC.LOG")).at(0).substr(11, 2), "CW");
}

// The log editor's erase, a delete and an undelete: each kept line stays after the contact
// it followed, or after the one before when that contact goes; the undelete brings back the
// order of the log as it was.
TEST(DamagedFiles, KeptLinesKeepTheirPlacesThroughEditsDeletesAndUndeletes) {
    TavrixRun t;
    firstRun(t);
    const PreviousLog p = previousLog();
    const std::string d1 = "QSO: one", d2 = "QSO: two", d3 = "QSO: three";
    startOn(t, p.header + p.es1aa + "\r\n" + d1 + "\r\n" + p.ly2aa + "\r\n" + d2 + "\r\n" + p.oh2bh + "\r\n" +
                   d3 + "\r\n");
    t.sim.keys("Up PgUp Ctrl+Y Esc");  // ES1AA erased in the log editor
    t.sim.keys("Alt+Y Ctrl+U");        // OH2BH deleted and back
    t.run();
    EXPECT_EQ(bodyOf(TavrixRun::readFile("DL1ABC.bak")), (std::vector<std::string>{d1, "LY2AA", d2, d3}));
    EXPECT_EQ(bodyOf(TavrixRun::readFile("DL1ABC.LOG")),
              (std::vector<std::string>{d1, "LY2AA", d2, "OH2BH", d3}));
}

// A log longer than the memory holds: the start says how many of its contacts are kept in
// the file only (they are in neither the dupe check nor the editor).
TEST(DamagedFiles, TheStartSaysHowManyContactsAreBeyondMemory) {
    TavrixRun t;
    firstRun(t);
    const PreviousLog p = previousLog();
    const std::string contacts = manyContactLines(5003);
    const struct {
        std::string after;  // the contacts
        const char* report;
    } cases[] = {
        {"", "Reading log: 5000 QSOs, 3 beyond memory"},
        {"QSO: cut\r\n", "Reading log: 5000 QSOs, 3 beyond memory; 1 damaged kept"},
    };
    for (const auto& c : cases) {
        startOn(t, p.header + contacts + c.after);
        t.run();
        EXPECT_EQ(readingRow(t), c.report);
        EXPECT_EQ(logBook().count(), 5000);
        EXPECT_EQ(qsoLines(TavrixRun::readFile("DL1ABC.LOG")).size(), 5003u + !c.after.empty());  // and the kept line
    }
}

}  // namespace

namespace {

// Keys typed while the log is read are thrown away, however many lines it has (the
// keyboard is looked at every so many lines and once more at the end): the set-up goes on
// from the next key typed, and the count shown is the whole log's.
TEST(DamagedFiles, KeysTypedWhileTheLogIsReadAreThrownAway) {
    TavrixRun t;
    firstRun(t);
    const PreviousLog p = previousLog();
    for (int contacts : {0, 1, 255, 256, 257, 700}) {
        SCOPED_TRACE(contacts);
        TavrixRun::writeFile("DL1ABC.LOG", p.header + manyContactLines(contacts));
        t.restart();
        t.sim.type(" \r\r\r\r\r\r\r\r").type("77x\r");  // typed while the log is read
        t.sim.after(100).snapshot("read").type("\r").keys("n").after(100);
        t.run();
        const std::string count = std::to_string(contacts);
        const std::string shown = std::string(4 - count.size(), ' ') + count;
        EXPECT_EQ(readingRow(t), "Reading log: " + shown + " QSOs");
        // after the last contact's, or as set up when there is none
        EXPECT_EQ(tavrix::entry().sentNumber, contacts == 0 ? 3 : contacts % 1000 + 1);
        EXPECT_EQ(logBook().count(), contacts);
    }
}

}  // namespace
