// The Cabrillo log across runs: contacts typed and committed, quit, started again; the
// files compared byte for byte with golden files derived from the log format.
#include <gtest/gtest.h>

#include "tests/support/tavrix_run.h"

namespace {

using namespace test;
using tavrix::logBook;
using tavrix::tally;

// The first run, in WRITELOG: seven contacts with a dupe, a callsign without an area, a band
// and a mode change in the middle of a contact, and midnight.
void scriptFirstRun(platform::SimBackend& sim) {
    sim.type(" dl1abc\ry\rJo\r\rStreet\r\r")
        .keys("Down")
        .type("\r")  // WRITELOG
        .type("\r")  // the date stays 2007-05-19
        .type("05")
        .type("LY2ABC 5")
        .keys("Ctrl+Enter")  // 12:05
        .type("07")
        .type("LY2ABC")
        .snapshot("dupe")
        .type(" 12")
        .keys("Ctrl+Enter")
        .type("10")
        .type("QQ1AA 7")
        .keys("Ctrl+Enter")
        .type("15")
        .type("OH2BH 1")
        .keys("Alt+B Ctrl+Enter")
        .type("20")
        .type("LY2ABC 3")
        .keys("Alt+M Ctrl+Enter")
        .keys("Backspace Backspace")
        .keys("Backspace")
        .type("23")
        .type("55")  // 23:55, typed into the hour editor
        .type("ES1XX 20")
        .keys("Ctrl+Enter")
        .type("03")
        .snapshot("midnight")
        .type("20070520\r")  // 00:03 of the next day
        .type("YL2AA")
        .keys("Alt+R")
        .type("hello\r")
        .type(" 1")
        .keys("Ctrl+Enter")
        .keys("Alt+X")
        .type("y");
}

TEST(LogFile, TwoRunsGiveTheGoldenFiles) {
    TavrixRun t;
    scriptFirstRun(t.sim);
    t.run();
    ASSERT_EQ(t.exitCode, 0) << t.sim.keysLeft() << " keys left";
    EXPECT_EQ(TavrixRun::readFile("DL1ABC.LOG"), TavrixRun::golden("run1.LOG"));
    EXPECT_EQ(TavrixRun::readFile("TAVRIX.INI"), "DL1ABC\r\n32271\r\n008\r\nT1914025100\r\n");
    EXPECT_EQ(TavrixRun::readFile("DL1ABC.NOT"), "YL2AA       hello\r\n");
    EXPECT_FALSE(platform::fileExists("DL1ABC.old"));
    EXPECT_EQ(tally().bandMinutes(2), 10);
    EXPECT_EQ(tally().bandMinutes(3), 23);  // 5 + 10 for the long gap + 8 across midnight
    EXPECT_EQ(tally().totalMinutes(), 33);

    // The dupe display, as the operator typed the callsign the second time.
    const auto& dupe = t.sim.snapshotOf("dupe");
    EXPECT_EQ(rowOf(dupe, 19, 55, 26), " Mc  MD UT     Sent Rcvd");
    EXPECT_EQ(rowOf(dupe, 20, 55, 26), " 3.5 CW 12:05  001  005");
    EXPECT_EQ(rowOf(dupe, 21, 44, 6), " DUPE");
    EXPECT_EQ(rowOf(t.sim.snapshotOf("midnight"), 21, 55, 10), " Date :");

    // The second run: the log is read back, its END-OF-LOG block and the hand edits but a
    // line that begins like a contact dropped; that line is kept as it stands.
    TavrixRun::appendFile("DL1ABC.LOG", TavrixRun::golden("hand_edits.txt"));
    const std::string previous = TavrixRun::readFile("DL1ABC.LOG");
    t.restart();
    t.sim
        .type(" \r\r\r\r\r\r\r")  // the set-up with every value taken from before
        .after(100)               // (keys typed while the log is read are dropped)
        .snapshot("sent")
        .type("\r")  // the sent number follows the log's last
        .type("\r")  // the date of the last contact
        .type("15")
        .type("LY2ABC")
        .keys("Alt+D")
        .snapshot("history")
        .keys("Esc")
        .type("SM5AAA 5")
        .keys("Ctrl+Enter Alt+X")
        .type("y");
    t.run();
    ASSERT_EQ(t.exitCode, 0);
    EXPECT_EQ(TavrixRun::readFile("DL1ABC.old"), previous);
    EXPECT_EQ(TavrixRun::readFile("DL1ABC.old"), TavrixRun::golden("run2.old"));
    EXPECT_EQ(TavrixRun::readFile("DL1ABC.LOG"), TavrixRun::golden("run2.LOG"));
    EXPECT_EQ(TavrixRun::readFile("TAVRIX.INI"), "DL1ABC\r\n32271\r\n009\r\nT1914025100\r\n");
    EXPECT_EQ(TavrixRun::readFile("DL1ABC.NOT"), "YL2AA       hello\r\n");
    EXPECT_EQ(tally().bandMinutes(3), 33);
    EXPECT_EQ(tally().totalMinutes(), 43);

    EXPECT_EQ(rowOf(t.sim.snapshotOf("sent"), 10, 4, 74),
              "           Reading log:    7 QSOs  1 damaged line kept as it is");
    EXPECT_EQ(rowOf(t.sim.snapshotOf("sent"), 11, 4, 74), " Sent Nr:  008");
    const auto& history = t.sim.snapshotOf("history");
    EXPECT_EQ(rowOf(history, 2, 55, 26), " Mc  MD UT     Sent Rcvd");
    EXPECT_EQ(rowOf(history, 3, 55, 26), " 3.5 CW 12:05  001  005");
    EXPECT_EQ(rowOf(history, 4, 55, 26), " 3.5 CW 12:07  002  012");
    EXPECT_EQ(rowOf(history, 5, 55, 26), " 7   PH 12:20  005  003");
    EXPECT_EQ(rowOf(history, 6, 55, 26), "");
}

TEST(LogFile, TheNextSerialFollowsTheLastContactOfThePreviousLog) {
    const std::string header = "START-OF-LOG: 2.0\r\nCALLSIGN: DL1ABC\r\n";
    const std::string line55 = "QSO:  7000 CW 2007-05-20 0008 DL1ABC        599 008    ";
    auto contact = [](const char* sent) {
        return "QSO:  7000 CW 2007-05-20 0008 DL1ABC        599 " + std::string(sent) +
               "    OH2BH         599 005    1  OH  \r\n";
    };
    struct Case {
        std::string log;
        int qsos;
        const char* sentShown;  // in the sent-number dialog, or without it after "Sent:"
    };
    const Case cases[] = {
        {header + contact("099 "), 1, " Sent Nr:  100"},
        {header + contact("9   "), 1, " Sent Nr:  010"},
        {header + contact("A12 "), 1, " Sent Nr:  A12"},
        {header, 0, "    Sent:  001"},
        {header + line55 + "\r\n", 0, "    Sent:  001"},
        // Lines that do not hold a whole contact are no contacts: a line cut inside the
        // callsign, a line of blanks. They stay in the log as they are.
        {header + line55 + "1\r\n", 0, "    Sent:  001"},
        {header + "QSO:" + std::string(60, ' ') + "\r\n", 0, "    Sent:  001"},
    };
    for (const Case& c : cases) {
        TavrixRun t;
        TavrixRun::writeFile("DL1ABC.LOG", c.log);
        t.sim.type(" dl1abc\r\rJo\r\rX\r\r\r\r").snapshot("sent");
        t.run();
        EXPECT_EQ(logBook().count(), c.qsos) << c.log;
        EXPECT_EQ(t.formRow("sent", 12), c.sentShown) << c.log;
        EXPECT_EQ(rowOf(t.sim.snapshotOf("sent"), 11, 15, 22), "Reading log:    " +
                  std::to_string(c.qsos) + " QSOs") << c.log;
        // Every line that began with "QSO:" is in the new log again, and one that holds no
        // whole contact is reported.
        auto lines = [](const std::string& log) {
            size_t n = 0;
            for (size_t at = 0; (at = log.find("\nQSO:", at)) != std::string::npos; ++at) ++n;
            return n;
        };
        EXPECT_EQ(lines(TavrixRun::readFile("DL1ABC.LOG")), lines(c.log));
        const bool damaged = lines(c.log) > static_cast<size_t>(c.qsos);
        EXPECT_EQ(rowOf(t.sim.snapshotOf("sent"), 11, 39, 38),
                  damaged ? "1 damaged line kept as it is" : "");
    }
}

TEST(LogFile, TheRateCountsTheLastTenMinutes) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.keys("Alt+M");  // SSB: the contacts go without CW sending
    for (int i = 0; i < 5; ++i) t.sim.at(10000 + 5000 * i).type("OH" + std::to_string(i) + "AA 5+");
    for (int minute = 1; minute <= 11; ++minute)
        t.sim.at(60000L * minute + 5000).snapshot(std::to_string(minute)).keys("Home");
    t.run();
    for (int minute = 1; minute <= 10; ++minute)
        EXPECT_EQ(rowOf(t.sim.snapshotOf(std::to_string(minute)), 8, 5, 6), "    30") << minute;
    EXPECT_EQ(rowOf(t.sim.snapshotOf("11"), 8, 5, 6), "     0");
    EXPECT_EQ(logBook().count(), 5);
}

}  // namespace
