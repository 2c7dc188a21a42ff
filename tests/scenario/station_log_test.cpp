// The station's log is found again at every start: under the callsign's name, or under one
// of the numbered names a station is given beside another station's log. Only another
// station's log is asked about, and a log of its own takes nothing from it.
#include <gtest/gtest.h>

#include <map>

#include "tests/support/tavrix_run.h"

namespace {

using namespace test;
using tavrix::settings;

// DL/ON4ABC's first start in an empty folder: two contacts and the quit. The log it leaves.
std::string firstRun(TavrixRun& t) {
    t.sim.type(" dl/on4abc\ry\rJo\rjo@example.com\rStreet\r\r\r\rn").after(100);
    t.sim.type("ES1AA 1").keys("Ctrl+Enter").type("LY2AA 2").keys("Ctrl+Enter Alt+X y");
    t.run();
    EXPECT_EQ(t.exitCode, 0);
    return TavrixRun::readFile("DL-ON4AB.LOG");
}

// A later start with the previous set-up: `answer` to the log question, the form through
// with Enter (a new log's name and address typed), the contact ES1AB logged, the quit.
void laterRun(TavrixRun& t, const std::string& answer, bool newLog) {
    t.restart();
    t.sim.type(" \r").snapshot("asked").type(answer);
    t.sim.type(newLog ? "\rJo\rjo@example.com\rStreet\r\r\r\r" : "\r\r\r\r\r\r\r")
        .after(100)
        .type("\r");
    t.sim.keys("n").after(100).type("ES1AB 3").keys("Ctrl+Enter Alt+X y");
    t.run();
}

// The same log as another station's: DL/ON4ABD, with a name, e-mail and address of its own.
std::string othersLog(std::string log) {
    for (auto [from, to] :
         {std::pair{"CALLSIGN: DL/ON4ABC", "CALLSIGN: DL/ON4ABD"},
          std::pair{"NAME: Jo", "NAME: Max"}, std::pair{"E-MAIL: jo@", "E-MAIL: max@"},
          std::pair{"ADDRESS: Street", "ADDRESS: Road"}})
        log.replace(log.find(from), std::string(from).size(), to);
    return log;
}

// The lines of a log before its first contact.
std::string headerOf(const std::string& log) { return log.substr(0, log.find("QSO: ")); }

// The logs of the folder by name.
std::map<std::string, std::string> logs() {
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator("."))
        if (entry.path().extension() == ".LOG")
            found[entry.path().filename().string()] = TavrixRun::readFile(entry.path());
    return found;
}

// The question about the log after the station screen, "" when there was none.
std::string askedOf(const platform::TextScreen& screen) {
    const std::string row = rowOf(screen, 6, 15, 60);
    const bool asked =
        row.find("C goes on") != std::string::npos || row.find("not found") != std::string::npos;
    return asked ? row : std::string();
}

TEST(StationLog, EveryStartFindsTheStationsLogAndAsksOnlyAboutAnothersLog) {
    enum Kind { Own, Others };
    struct Case {
        const char* name;
        std::map<std::string, Kind> before;  // the logs of the folder
        const char* answer;
        const char* asked;    // what the screen asked after the station screen, "" nothing
        const char* written;  // the log read and written
        size_t contacts;      // in it at the end
        const char* ownCall;
    };
    const Case cases[] = {
        {"the own log under the callsign's name",
         {{"DL-ON4AB.LOG", Own}},
         "",
         "",
         "DL-ON4AB.LOG",
         3,
         "DL/ON4ABC"},
        {"the own numbered log beside another's",
         {{"DL-ON4AB.LOG", Others}, {"DL-ON4A1.LOG", Own}},
         "",
         "",
         "DL-ON4A1.LOG",
         3,
         "DL/ON4ABC"},
        {"the own second numbered log",
         {{"DL-ON4AB.LOG", Others}, {"DL-ON4A1.LOG", Others}, {"DL-ON4A2.LOG", Own}},
         "",
         "",
         "DL-ON4A2.LOG",
         3,
         "DL/ON4ABC"},
        {"the own numbered log alone",
         {{"DL-ON4A1.LOG", Own}},
         "",
         "",
         "DL-ON4A1.LOG",
         3,
         "DL/ON4ABC"},
        {"another's log, a log of its own",
         {{"DL-ON4AB.LOG", Others}},
         "n",
         "DL-ON4AB.LOG is DL/ON4ABD's: C goes on, N new",
         "DL-ON4A1.LOG",
         1,
         "DL/ON4ABC"},
        {"another's log, continued",
         {{"DL-ON4AB.LOG", Others}},
         "c",
         "DL-ON4AB.LOG is DL/ON4ABD's: C goes on, N new",
         "DL-ON4AB.LOG",
         3,
         "DL/ON4ABD"},
        {"another's numbered log alone",
         {{"DL-ON4A1.LOG", Others}},
         "y",
         "DL-ON4AB.LOG is not found. OK?",
         "DL-ON4AB.LOG",
         1,
         "DL/ON4ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavrixRun t;
        const std::string own = firstRun(t);
        std::filesystem::remove("DL-ON4AB.LOG");
        for (const auto& [name, kind] : c.before)
            TavrixRun::writeFile(name, kind == Own ? own : othersLog(own));
        const std::map<std::string, std::string> before = logs();
        const bool newLog = c.contacts == 1;
        laterRun(t, c.answer, newLog);
        ASSERT_EQ(t.exitCode, 0) << t.sim.keysLeft();
        EXPECT_EQ(askedOf(t.sim.snapshotOf("asked")), c.asked);
        EXPECT_EQ(settings().ownCall, c.ownCall);
        std::map<std::string, std::string> after = logs();
        EXPECT_EQ(qsoLines(after[c.written]).size(), c.contacts);
        if (newLog) {
            EXPECT_EQ(headerOf(after[c.written]), headerOf(own));  // nothing of another's
        }
        after.erase(c.written);
        std::map<std::string, std::string> untouched = before;
        untouched.erase(c.written);
        EXPECT_EQ(after, untouched);  // every other log as it was, and no new one
    }
}

// The tester's run: a log begun with N beside another station's is the station's log at the
// next start, which asks nothing and reads its contacts.
TEST(StationLog, ALogBegunBesideAnothersIsFoundAgain) {
    TavrixRun t;
    const std::string own = firstRun(t);
    TavrixRun::writeFile("DL-ON4AB.LOG", othersLog(own));
    laterRun(t, "n", true);
    laterRun(t, "", false);
    ASSERT_EQ(t.exitCode, 0) << t.sim.keysLeft();
    EXPECT_EQ(rowOf(t.sim.snapshotOf("asked"), 6, 15, 60).find("DL-ON4AB.LOG is"),
              std::string::npos);
    EXPECT_EQ(qsoLines(TavrixRun::readFile("DL-ON4A1.LOG")).size(), 2u);
    EXPECT_FALSE(platform::fileExists("DL-ON4A2.LOG"));
    EXPECT_EQ(TavrixRun::readFile("DL-ON4AB.LOG"), othersLog(own));
}

// Header lines ended CR CR LF give their values without the CR, and the header is written
// back as the clean one was.
TEST(StationLog, HeaderValuesAreReadWithoutCarriageReturns) {
    TavrixRun t;
    const std::string own = firstRun(t);
    std::string header = headerOf(own);
    for (size_t at = 0; (at = header.find("\r\n", at)) != std::string::npos; at += 3)
        header.insert(at, "\r");
    TavrixRun::writeFile("DL-ON4AB.LOG", header + own.substr(headerOf(own).size()));
    laterRun(t, "", false);
    ASSERT_EQ(t.exitCode, 0) << t.sim.keysLeft();
    EXPECT_EQ(settings().contestTitle, "TAVRIX INTERNATIONAL CONTEST");
    EXPECT_EQ(settings().operatorName, "Jo");
    EXPECT_EQ(settings().emailAddress, "jo@example.com");
    EXPECT_EQ(settings().addressLines[0], "Street");
    const std::string after = TavrixRun::readFile("DL-ON4AB.LOG");
    EXPECT_EQ(headerOf(after), headerOf(own));
    EXPECT_EQ(qsoLines(after).size(), 3u);
}

}  // namespace
