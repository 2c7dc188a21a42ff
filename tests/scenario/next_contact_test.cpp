// After every correction of the log (an edit, a delete, an undelete), the next contact is
// logged and keyed with exactly what the entry line shows: its serial number, its time, its
// date, its dupe state and the score of its own callsign.
#include <gtest/gtest.h>

#include "tests/support/morse_reader.h"
#include "tests/support/tavrix_run.h"

namespace {

using namespace test;
using tavrix::settings;

constexpr long unit = 54;  // 22 WpM, step 14: 1200 / 22 = 54.5 ms

// The lines of a file without their CR LF ends.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0, end;
    while ((end = text.find("\r\n", at)) != std::string::npos) {
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// Every QSO line of the log is 87 columns.
void expectWholeQsoLines(const std::string& log) {
    for (const std::string& line : linesOf(log))
        if (line.rfind("QSO:", 0) == 0) {
            EXPECT_EQ(line.size(), 87u) << line;
        }
}

struct Shown {
    std::string sent, time, dupe;
};

// What the entry line shows: the serial number, the time, the dupe marker.
Shown shownOn(const platform::TextScreen& screen) {
    return {screen.text(33, 21, 3), screen.text(11, 21, 2) + screen.text(14, 21, 2),
            screen.text(44, 21, 6)};
}

// The QSO line agrees with the entry line as it was shown when the contact was logged.
void expectLoggedAsShown(const std::string& line, const Shown& shown, const std::string& date) {
    ASSERT_EQ(line.size(), 87u);
    EXPECT_EQ(line.substr(48, 3), shown.sent);
    EXPECT_EQ(line.substr(25, 4), shown.time);
    EXPECT_EQ(line.substr(14, 10), date);
    if (shown.dupe == " DUPE ") {
        EXPECT_EQ(line.substr(79, 2), " -") << line;
    }
}

struct Case {
    const char* name;
    tavrix::LoggingMode mode;
    const char* correction;  // keys typed in the dispatcher before the next contact
    const char* nextSent;    // the serial number of the next contact
};

// Two contacts on 3.5 MHz, the second the last of its day in WRITELOG (23:58, then 00:03 of
// the next day); the band goes up to 7 MHz, the correction is made, and two contacts follow:
// LY2AA (worked on 3.5 MHz only, so no dupe here), and QQ1AA typed after its number (no
// analysis while typing; it has no area, so it scores nothing).
TEST(NextContact, IsLoggedAsTheEntryLineShowsItAfterEveryCorrection) {
    using tavrix::LoggingMode;
    const Case cases[] = {
        {"edit", LoggingMode::Operating, "Up PgUp End 9 Esc", "003"},
        {"Ctrl+Y", LoggingMode::Operating, "Ctrl+Y", "002"},
        {"Alt+Y", LoggingMode::Operating, "Alt+Y", "002"},
        {"Ctrl+U", LoggingMode::Operating, "Ctrl+Y Ctrl+U", "003"},
        {"Alt+U", LoggingMode::Operating, "Alt+Y Alt+U", "003"},
        {"edit", LoggingMode::Writelog, "Up PgUp End 9 Esc", "003"},
        {"Ctrl+Y", LoggingMode::Writelog, "Ctrl+Y", "002"},
        {"Alt+Y", LoggingMode::Writelog, "Alt+Y", "002"},
        {"Ctrl+U", LoggingMode::Writelog, "Ctrl+Y Ctrl+U", "003"},
        {"Alt+U", LoggingMode::Writelog, "Alt+Y Alt+U", "003"},
    };
    for (const Case& c : cases) {
        const bool writelog = c.mode == LoggingMode::Writelog;
        SCOPED_TRACE(std::string(c.name) + (writelog ? " in WRITELOG" : " in OPERATING"));
        TavrixRun t;
        scriptToOperating(t.sim, writelog ? 1 : 0);
        if (writelog) {
            t.sim.keys("Enter Backspace Backspace Backspace")
                .type("2358ES1AA 1")
                .keys("Ctrl+Enter");
            t.sim.type("03").type("20070520").keys("Enter").type("LY2AA 2").keys("Ctrl+Enter");
            t.sim.type("10");
        } else {
            t.sim.type("ES1AA 1").keys("Ctrl+Enter").type("LY2AA 2").keys("Ctrl+Enter");
        }
        t.sim.keys("Alt+B").keys(c.correction);
        t.sim.type("LY2AA").keys("F2").after(30000).type(" 4").snapshot("first").keys("Ctrl+Enter");
        if (writelog) t.sim.type("12");
        t.sim.keys("Space 5 Space").type("QQ1AA").snapshot("second").keys("Ctrl+Enter");
        t.run();
        ASSERT_TRUE(t.scriptEnded);

        const auto lines = qsoLines(TavrixRun::readFile("DL1ABC.LOG"));
        ASSERT_GE(lines.size(), 2u);
        const std::string first = lines[lines.size() - 2], second = lines.back();
        const std::string date = writelog ? "2007-05-20" : lines[0].substr(14, 10);
        const Shown shownFirst = shownOn(t.sim.snapshotOf("first"));
        expectLoggedAsShown(first, shownFirst, date);
        expectLoggedAsShown(second, shownOn(t.sim.snapshotOf("second")), date);
        EXPECT_EQ(shownFirst.sent, c.nextSent);
        if (writelog) {
            EXPECT_EQ(shownFirst.time, "0010");
        }
        EXPECT_EQ(first.substr(5, 5), " 7000");
        EXPECT_EQ(first.substr(55, 6), "LY2AA ");
        EXPECT_EQ(first.substr(79, 8), "10  LY  ");  // no dupe here: a new multiplier on 7 MHz
        EXPECT_EQ(second.substr(55, 6), "QQ1AA ");
        EXPECT_EQ(second.substr(79, 2), " -");
        if (!writelog) {
            std::string keyed = c.nextSent;
            std::replace(keyed.begin(), keyed.end(), '0', 'T');
            EXPECT_NE(keyedText(t.sim, unit).find("5NN " + keyed + "|"), std::string::npos)
                << keyedText(t.sim, unit);
        }
    }
}

// With two contacts, a digit typed in the log editor and a move up and down: the record
// read back is whole, the program goes on, and every line stays 87 columns.
TEST(NextContact, TheLogEditorNeverEndsTheProgram) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.type("ES1AA 1").keys("Ctrl+Enter").type("LY2AA 2").keys("Ctrl+Enter");
    t.sim.keys("Alt+E 5 Up Down Esc").type("OH2BH 3").keys("Ctrl+Enter");
    t.run();
    ASSERT_TRUE(t.scriptEnded);
    const std::string log = TavrixRun::readFile("DL1ABC.LOG");
    expectWholeQsoLines(log);
    const auto lines = qsoLines(log);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].substr(48, 3), "003");
}

// WRITELOG: an hour or a minute takes two digits at most, and the minute editor reopened
// after Alt+E starts with its cursor as at any opening.
TEST(NextContact, WritelogTimesHaveTwoDigits) {
    TavrixRun t;
    scriptToOperating(t.sim, 1);
    t.sim.keys("Enter Backspace 1 Enter")
        .type("05")  // hour "12" takes no third digit
        .type("ES1AA 1")
        .keys("Ctrl+Enter");
    t.sim.type("4")
        .keys("Alt+E Esc")
        .type("20")
        .snapshot("minute")  // the minute anew
        .type("LY2AA 2")
        .keys("Ctrl+Enter");
    t.run();
    const auto log = TavrixRun::readFile("DL1ABC.LOG");
    const auto lines = qsoLines(log);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(25, 4), "1205");
    EXPECT_EQ(lines[1].substr(25, 4), "1220");
    EXPECT_EQ(t.sim.snapshotOf("minute").text(11, 21, 5), "12:20");
    expectWholeQsoLines(log);
}

// WRITELOG: Enter on a date that does not exist beeps, says so and stays in the prompt.
TEST(NextContact, AnImpossibleDateIsNotTaken) {
    TavrixRun t;
    scriptToOperating(t.sim, 1);
    t.sim.type("19991271")
        .keys("Enter")
        .snapshot("refused")
        .keys("Left Left")
        .type("2")
        .keys("Enter")
        .snapshot("minute")
        .type("05ES1AA 1")
        .keys("Ctrl+Enter");
    t.sim.keys("Ctrl+D Home").type("20000229").keys("Enter").snapshot("leap day");
    t.sim.keys("Ctrl+D Home").type("21000229").keys("Esc").snapshot("not a leap year");
    t.run();
    EXPECT_EQ(rowOf(t.sim.snapshotOf("refused"), 21, 55, 20), " Date :   1999-12-71");
    ASSERT_FALSE(t.sim.tones().empty());
    EXPECT_EQ(t.sim.tones()[0].hz, 770);
    EXPECT_EQ(rowOf(t.sim.snapshotOf("minute"), 21, 55, 20), "");
    const auto lines = qsoLines(TavrixRun::readFile("DL1ABC.LOG"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].substr(14, 10), "1999-12-21");
    EXPECT_EQ(rowOf(t.sim.snapshotOf("leap day"), 21, 55, 20), "");
    EXPECT_EQ(rowOf(t.sim.snapshotOf("not a leap year"), 21, 55, 20), " No such date");
}

// An accepted set-up over a log that holds only its header: the serial number on the form
// is the one the first contact is logged with.
TEST(NextContact, TheSerialNumberShownAtSetUpIsTheOneLogged) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.keys("Alt+X y");
    t.run();
    ASSERT_EQ(t.exitCode, 0);
    TavrixRun::writeFile("TAVRIX.INI", "DL1ABC\r\n21121\r\n010\r\nT1914025100\r\n");
    t.restart();
    t.sim.keys("Space Ctrl+Enter").after(100).snapshot("form").keys("n").after(100);
    t.sim.type("ES1AA 1").keys("Ctrl+Enter");
    t.run();
    bool shown = false;
    for (int r = 5; r <= 24; ++r) shown = shown || t.formRow("form", r) == "    Sent:  010";
    EXPECT_TRUE(shown);
    const auto lines = qsoLines(TavrixRun::readFile("DL1ABC.LOG"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(48, 3), "010");
}

// The previous log's category, written with its blanks reduced, is found in the list.
TEST(NextContact, ThePreviousCategoryIsPreselected) {
    for (int downs = 1; downs <= 5; ++downs) {
        TavrixRun t;
        t.sim.type(" dl1abc\ry");
        for (int i = 0; i < downs; ++i) t.sim.keys("Down");
        t.sim.type("\rJo\r\rStreet\r\r\r\rn").after(100).keys("Alt+X y");
        t.run();
        const std::string category(tavrix::categoryNames[downs]);
        ASSERT_NE(
            TavrixRun::readFile("DL1ABC.LOG").find("CATEGORY: " + tavrix::singleBlanks(category)),
            std::string::npos);
        TavrixRun::writeFile("TAVRIX.INI", "");  // only the log tells the category
        t.restart();
        t.sim.type(" dl1abc\r").snapshot("entry").keys("Enter");
        t.run();
        const auto& entry = t.sim.snapshotOf("entry");
        EXPECT_EQ(entry.cell(15, 6 + downs).attr, 0x1F) << category;  // the selected entry
        EXPECT_EQ(settings().categoryIndex, downs + 1) << category;
    }
}

// A callsign of the Russian rule without a digit finds no area: it scores nothing, at the
// commit and again when the log is read back at the next start.
TEST(NextContact, AContactScoresTheSameLiveAndAfterARestart) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.type("RA?AB 1").keys("Ctrl+Enter").type("QQ1AA 2").keys("Ctrl+Enter Alt+X y");
    t.run();
    const auto live = qsoLines(TavrixRun::readFile("DL1ABC.LOG"));
    t.restart();
    t.sim.keys("Space Ctrl+Enter").after(100).keys("n").after(100).keys("Alt+X y");
    t.run();
    ASSERT_EQ(t.exitCode, 0);
    const auto again = qsoLines(TavrixRun::readFile("DL1ABC.LOG"));
    ASSERT_EQ(live.size(), 2u);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(live[0].substr(79, 8), " -      ");
    EXPECT_EQ(again, live);
}

}  // namespace
