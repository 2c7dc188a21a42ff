// The log editor: moving over the whole log, correcting contacts in place, deleting them,
// and the log file rewritten and re-scored when the editor is left.
#include <gtest/gtest.h>

#include "tests/support/tavrix_run.h"

namespace {

using namespace test;
using tavrix::entry;
using tavrix::logBook;

// `n` contacts in SSB on 3.5 MHz: LY2AA, LY2AB, ... with received numbers 1, 2, ...
void scriptContacts(platform::SimBackend& sim, int n) {
    scriptToOperating(sim);
    sim.keys("Alt+M");
    for (int i = 0; i < n; ++i)
        sim.type(std::string("LY2A") + static_cast<char>('A' + i) + " " + std::to_string(i + 1) +
                 "+");
}

// Opened with Up on the last contact; a list of moves; where the cursor lands. Row 21 means
// the editor was left. Moving only never rewrites the log.
TEST(LogEditor, MovingOverTheLogKeepsTheCursorOnAContact) {
    struct Case {
        int contacts;
        std::vector<int> keys;
        int cursorRow;
        std::string callAtCursor;
    };
    const std::vector<Case> cases = {
        {1, {scan::up}, 20, "LY2AA"},
        {1, {scan::down}, 21, ""},
        {3, {scan::pgUp}, 18, "LY2AA"},
        {3, {scan::pgUp, scan::down, scan::up, scan::up}, 18, "LY2AA"},
        {3, {scan::ctrlHome}, 20, "LY2AC"},
        {3, {scan::pgUp, scan::pgDn}, 18, "LY2AA"},
        {3, {scan::pgUp, scan::ctrlEnd}, 20, "LY2AC"},
        {6, {scan::ctrlHome}, 20, "LY2AF"},
        {6, {scan::pgUp, scan::pgDn}, 20, "LY2AF"},
        {7, {scan::ctrlHome}, 14, "LY2AA"},
        {7, {scan::ctrlHome, scan::up, scan::down, scan::down}, 16, "LY2AC"},
        {14, {scan::pgUp}, 20, "LY2AH"},
        {14, {scan::ctrlHome, scan::pgDn}, 14, "LY2AG"},
        {14, {scan::ctrlHome, scan::pgDn, scan::pgDn}, 20, "LY2AN"},
        {14, {scan::ctrlHome, scan::pgDn, scan::pgDn, scan::pgUp, scan::pgUp}, 14, "LY2AA"},
        {14, {scan::ctrlPgUp, scan::up, scan::ctrlPgDn}, 20, "LY2AN"},
        {14, {scan::ctrlHome, scan::down, scan::ctrlEnd, scan::up, scan::down, scan::down}, 21, ""},
        {8, {scan::ctrlHome, scan::up, scan::up}, 14, "LY2AA"},
        {8,
         {scan::ctrlHome, scan::down, scan::down, scan::down, scan::down, scan::down, scan::down,
          scan::down},
         20,
         "LY2AH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.contacts << " contacts, " << c.keys.size() << " keys");
        TavrixRun t;
        scriptContacts(t.sim, c.contacts);
        t.sim.keys("Up");
        for (int key : c.keys) t.sim.extended(key);
        t.sim.snapshot("moved").keys("Esc");
        t.run();
        const auto& screen = t.sim.snapshotOf("moved");
        EXPECT_EQ(screen.cursorRow(), c.cursorRow);
        if (c.cursorRow < 21) {
            EXPECT_EQ(rowOf(screen, c.cursorRow, 20, 12), c.callAtCursor);
            EXPECT_EQ(screen.cursorColumn(), 20);  // the callsign's first character, as on entry
        }
        if (c.contacts == 1) {
            EXPECT_EQ(rowOf(screen, 19, 4, 48), "");  // the rows above QSO 1 are blank
        }
        EXPECT_FALSE(platform::fileExists("DL1ABC.bak"));
        EXPECT_EQ(qsoLines(TavrixRun::readFile("DL1ABC.LOG")).size(),
                  static_cast<size_t>(c.contacts));
    }
}

// QSO 1 on 3.5 MHz, QSOs 2 and 3 on 7 MHz, all SSB; each corrected on its row.
TEST(LogEditor, CorrectionsAreStoredAndTheLogRewrittenWithABackup) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.keys("Alt+M").type("LY2AA 1+").keys("Alt+B").type("LY2AB 2+").type("LY2AC 3+");
    t.sim.keys("Up PgUp");
    t.sim.keys("Home").type("7").keys("Down");       // 3.5 becomes 7.5
    t.sim.keys("Home").type("14").snapshot("band");  // 7 becomes 14
    t.sim.keys("End").type("\b\b\b").keys("Down");   // no received number
    t.sim.keys("Home Right Right Right");
    t.sim.type("C").keys("Right").type("13").snapshot("hour").type("45").snapshot("minute");
    t.sim.keys("End").type("\b\b\b5").keys("Down");  // Down on the last leaves
    t.sim.snapshot("left");
    t.run();

    EXPECT_EQ(t.sim.snapshotOf("band").text(4, 19, 3), "14 ");
    EXPECT_EQ(t.sim.snapshotOf("band").cursorColumn(), 6);
    EXPECT_EQ(t.sim.snapshotOf("hour").cursorColumn(), 3 + 11);
    EXPECT_EQ(t.sim.snapshotOf("minute").cursorColumn(), 3 + 17);  // on to the callsign

    ASSERT_EQ(logBook().count(), 3);
    EXPECT_EQ(logBook().records()[0].band.str(), "7.5");  // stored as typed
    EXPECT_EQ(logBook().records()[1].band.str(), "14 ");
    EXPECT_EQ(logBook().records()[1].received.str(), "?   ");
    EXPECT_EQ((logBook().records()[2].mode.str() + logBook().records()[2].time.str()), "CH1345");
    EXPECT_EQ(logBook().records()[2].received.str(), "005 ");

    const auto lines = qsoLines(TavrixRun::readFile("DL1ABC.LOG"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(5, 8), " 1800 PH");  // an unknown band goes to the first
    EXPECT_EQ(lines[1].substr(5, 8), "14000 PH");
    EXPECT_EQ(lines[2].substr(5, 8), " 7000 CW");  // "CH" is CW by its first letter
    EXPECT_EQ(lines[2].substr(25, 4), "1345");
    EXPECT_NE(lines[2].find("599 005"), std::string::npos);
    const auto before = qsoLines(TavrixRun::readFile("DL1ABC.bak"));
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(before[1].substr(5, 8), " 7000 PH");
    EXPECT_EQ(before[2].substr(25, 4), "1200");

    const auto& screen = t.sim.snapshotOf("left");
    EXPECT_EQ(screen.cursorRow(), 21);
    EXPECT_EQ(rowOf(screen, 8, 15, 34), "14    0:10  33.3%    0    1     10");  // statistics
    EXPECT_EQ(rowOf(screen, 19, 4, 48), "14  PH 12:00    LY2AB        002  ?     10  LY");
}

// Five contacts, all with LY: the first carries the area's mark.
TEST(LogEditor, BlankedRowsAndASlashDeleteContacts) {
    TavrixRun t;
    scriptContacts(t.sim, 5);
    t.sim.keys("Up PgUp Ctrl+Y Down");                         // LY2AA
    t.sim.keys("Down").type("/").keys("Down");                 // LY2AC
    t.sim.keys("Down Alt+Y").snapshot("blanked").keys("Esc");  // LY2AE
    t.run();

    EXPECT_EQ(rowOf(t.sim.snapshotOf("blanked"), 20, 4, 50), "");
    ASSERT_EQ(logBook().count(), 2);
    const auto lines = qsoLines(TavrixRun::readFile("DL1ABC.LOG"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(55, 5), "LY2AB");
    EXPECT_EQ(lines[0].substr(83, 4), "LY  ");  // the mark moved to the next contact of LY
    EXPECT_EQ(lines[1].substr(55, 5), "LY2AD");
    EXPECT_EQ(qsoLines(TavrixRun::readFile("DL1ABC.bak")).size(), 5u);
    EXPECT_EQ(entry().sentNumber, 5);  // stepped back once for the last contact
    EXPECT_TRUE(!logBook().undoSlot().has_value());
}

// In WRITELOG, Alt+E from the time field; the last contact's time corrected: the time entry
// starts again from it, and the next contact is logged at the time the entry line shows.
TEST(LogEditor, InWritelogTheTimeEntryFollowsTheLastContact) {
    TavrixRun t;
    scriptToOperating(t.sim, 1);
    t.sim.type("\r05LY2ABC 5").keys("Ctrl+Enter").type("06OH2BH 7").keys("Ctrl+Enter");
    t.sim.keys("Alt+E Home Right Right");
    for (int i = 0; i < 3; ++i) t.sim.keys("Right");
    t.sim.type("1347").keys("Esc").snapshot("left").type("50").snapshot("typed");
    t.sim.type("SM5AAA 9").keys("Ctrl+Enter");
    t.run();
    ASSERT_EQ(logBook().count(), 3);
    EXPECT_EQ(logBook().records()[1].time.str(), "1347");
    EXPECT_EQ(entry().rememberedHour.str(), "13");
    EXPECT_EQ(t.sim.snapshotOf("left").text(11, 21, 5), "13:  ");
    EXPECT_EQ(t.sim.snapshotOf("typed").text(11, 21, 5), "13:50");
    const auto lines = qsoLines(TavrixRun::readFile("DL1ABC.LOG"));
    EXPECT_EQ(lines[1].substr(25, 4), "1347");
    EXPECT_EQ(lines[2].substr(25, 4), "1350");
}

// Digits typed over the time of a contact logged at 12:00: one that would make no time of
// day is refused with a beep and the cursor stays; the time stored is always one of the day.
TEST(LogEditor, TheTimeColumnTakesOnlyTimesOfTheDay) {
    struct TimeCase {
        const char* typed;
        const char* stored;
        int refused;
    };
    const TimeCase cases[] = {{"2359", "2359", 0}, {"0000", "0000", 0}, {"0065", "0050", 1},
                              {"1299", "1200", 2}, {"3", "1200", 1},    {"2415", "2150", 1},
                              {"2", "2200", 0},    {"19", "1900", 0},   {"0959", "0959", 0}};
    for (TimeCase c : cases) {
        TavrixRun t;
        scriptContacts(t.sim, 1);
        t.sim.keys("Up Home Right Right Right Right Right").type(c.typed).keys("Enter");
        t.run();
        ASSERT_EQ(logBook().count(), 1) << c.typed;
        EXPECT_EQ(logBook().records()[0].time.str(), c.stored) << c.typed;
        EXPECT_EQ(beeps(t.sim), c.refused) << c.typed;
    }
}

// A refused digit says so on the status strip until the next key, which gets the strip back.
TEST(LogEditor, ARefusedTimeIsToldOnTheStatusStrip) {
    for (bool nextKey : {false, true}) {
        TavrixRun t;
        scriptContacts(t.sim, 1);
        t.sim.snapshot("before").keys("Up Home Right Right Right Right Right").type("3");
        if (nextKey) t.sim.type("1");
        t.sim.snapshot("after");
        t.run();
        const auto& after = t.sim.snapshotOf("after");
        EXPECT_EQ(rowOf(after, 21, 55, 26),
                  nextKey ? rowOf(t.sim.snapshotOf("before"), 21, 55, 26) : " No such time");
        EXPECT_EQ(after.cursorRow(), 20);
        // The cursor on the hour's first digit, or after it.
        EXPECT_EQ(after.cursorColumn(), nextKey ? 3 + 9 : 3 + 8);
    }
}

// The editor's cursor starts on the same character of the last contact as the entry line's
// cursor in its field: the callsign's fourth, or after the received number's second.
TEST(LogEditor, TheCursorStartsUnderTheEntryLineCursor) {
    TavrixRun t;
    scriptContacts(t.sim, 2);
    t.sim.type("OH2").keys("Up").snapshot("call").keys("Esc");
    t.sim.type(" 12").keys("Up").snapshot("number").keys("Esc");
    t.run();
    EXPECT_EQ(t.sim.snapshotOf("call").cursorColumn(), 3 + 16 + 4);
    EXPECT_EQ(t.sim.snapshotOf("number").cursorColumn(), 3 + 34 + 3);
    EXPECT_EQ(t.sim.snapshotOf("number").cursorRow(), 20);
}

// A callsign edited into that of an earlier contact on the same band and mode makes a dupe;
// a second edit rewrites again and the backup then holds the log of the first.
TEST(LogEditor, AnEditedDupeScoresNothingAndEachRewriteKeepsTheLogBefore) {
    TavrixRun t;
    scriptContacts(t.sim, 2);
    t.sim.keys("Up");
    for (int i = 0; i < 4; ++i) t.sim.keys("Right");
    t.sim.keys("Del").type("A").keys("Esc");  // LY2AB becomes LY2AA
    t.sim.keys("Up").type("X").keys("Esc");   // then XLY2AA
    t.run();
    const auto before = qsoLines(TavrixRun::readFile("DL1ABC.bak"));
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before[1].substr(55, 6), "LY2AA ");
    EXPECT_EQ(before[1].substr(79, 8), " -      ");  // a dupe: no points, no multiplier
    const auto after = qsoLines(TavrixRun::readFile("DL1ABC.LOG"));
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1].substr(55, 6), "XLY2AA");
    EXPECT_EQ(logBook().records()[1].points.str(), after[1].substr(79, 2));
}

// A blanked row left with PgUp, which jumps to QSO 1: after the deletion the cursor is
// still on QSO 1, never on the blank row above it.
TEST(LogEditor, ADeletionAfterAJumpToTheFirstContactKeepsTheCursorOnIt) {
    TavrixRun t;
    scriptContacts(t.sim, 3);
    t.sim.keys("Up Ctrl+Y PgUp").snapshot("jumped").keys("Esc");
    t.run();
    const auto& screen = t.sim.snapshotOf("jumped");
    EXPECT_EQ(screen.cursorRow(), 19);
    EXPECT_EQ(rowOf(screen, 19, 20, 12), "LY2AA");
    EXPECT_EQ(rowOf(screen, 18, 4, 48), "");
    EXPECT_EQ(logBook().count(), 2);
    EXPECT_EQ(entry().sentNumber, 3);  // the last contact went
}

}  // namespace
