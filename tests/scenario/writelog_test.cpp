// WRITELOG: the contest date and each contact's time typed from a paper log.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/tavrix_run.h"

namespace {

using namespace test;
using tavrix::entry;
using tavrix::settings;

// WRITELOG up to the date prompt at start.
void scriptToWritelog(platform::SimBackend& sim) { scriptToOperating(sim, 1); }

TEST(Writelog, TheDatePromptSkipsTheHyphens) {
    TavrixRun t;
    scriptToWritelog(t.sim);
    t.sim.snapshot("prompt")
        .type("20070601")
        .snapshot("typed")
        .type("99")
        .keys("Esc")
        .snapshot("minute");
    t.run();
    const auto& prompt = t.sim.snapshotOf("prompt");
    EXPECT_EQ(rowOf(prompt, 21, 55, 20), " Date :   2007-05-19");
    EXPECT_EQ(rowOf(prompt, 22, 55, 25), "          year-mm-dd");
    EXPECT_EQ(prompt.cell(55, 21).background(), 4);
    EXPECT_EQ(rowOf(t.sim.snapshotOf("typed"), 21, 65, 10), "2007-06-01");
    EXPECT_EQ(settings().contestDate, "2007-06-01");  // digits past the end are ignored; Esc keeps it
    EXPECT_EQ(rowOf(t.sim.snapshotOf("minute"), 21, 55, 26), "");
    EXPECT_EQ(t.sim.snapshotOf("minute").cell(60, 21).background(), 0);
}

TEST(Writelog, DatePromptCursorKeys) {
    TavrixRun t;
    scriptToWritelog(t.sim);
    t.sim.keys("End")
        .type("8")
        .keys("Home")
        .type("1")
        .keys("Right Right Right")
        .type("5")  // on the hyphen: not taken
        .keys("Backspace")
        .type("9\r");
    t.run();
    EXPECT_EQ(settings().contestDate, "1009-05-18");
}

// A contact at 23:58, then the minutes 03: the next contact is at 00:03 of the next day.
TEST(Writelog, MinutesGoingBackAdvanceTheHourWithTheSignalAndMidnightAsksForTheDate) {
    TavrixRun t;
    scriptToWritelog(t.sim);
    t.sim
        .type("\r")  // date kept
        .keys("Backspace Backspace Backspace")
        .type("23")  // minute editor: back to the hour editor, 23
        .type("58")  // minute 58: the contact's time is complete
        .type("ES1ABC 12")
        .keys("Ctrl+Enter")  // logged at 23:58
        .snapshot("next")
        .type("03")
        .snapshot("midnight");
    t.run();
    EXPECT_EQ(entry().rememberedHour, "23");
    EXPECT_EQ(entry().rememberedMinute, "58");
    EXPECT_EQ(rowOf(t.sim.snapshotOf("next"), 21, 11, 5), "23:");
    EXPECT_EQ(entry().hourText, "00");
    EXPECT_EQ(entry().minuteText, "03");
    EXPECT_EQ(t.sim.snapshotOf("midnight").text(11, 21, 2), "00");
    EXPECT_EQ(t.sim.snapshotOf("midnight").text(14, 21, 2), "03");
    EXPECT_EQ(rowOf(t.sim.snapshotOf("midnight"), 21, 55, 10), " Date :");

    // The hour signal: 540 Hz for 1, 1, 3, 3, 1, 1 units of 30 ms, a unit's silence after each.
    const auto& tones = t.sim.tones();
    ASSERT_EQ(tones.size(), 12u);
    const int units[] = {1, 1, 3, 3, 1, 1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(tones[2 * i].hz, 540);
        EXPECT_EQ(tones[2 * i + 1].hz, 0);
        EXPECT_EQ(tones[2 * i + 1].timeMs - tones[2 * i].timeMs, units[i] * 30);
        if (i < 5) {
            EXPECT_EQ(tones[2 * i + 2].timeMs - tones[2 * i + 1].timeMs, 30);
        }
    }
}

TEST(Writelog, HourEditorDigitRules) {
    struct HourCase {
        const char* typed;  // after the hour editor was emptied
        const char* hour;
    };
    const HourCase cases[] = {{"19", "19"}, {"23", "23"}, {"24", "02"}, {"30", "03"},
                              {"33", "03"}, {"4", ""},  {"09", "09"}, {"2 ", "02"}};
    for (HourCase c : cases) {
        TavrixRun t;
        scriptToWritelog(t.sim);
        t.sim.type("\r").keys("Backspace Esc").type(c.typed).keys("Enter");
        t.run();
        EXPECT_EQ(entry().hourText, c.hour) << c.typed;
    }
}

// Hour and minute typed after the hour editor was emptied, then a contact: the time it is
// logged with. A digit that would make no time of day is refused with a beep; the time is
// then finished from what was taken.
TEST(Writelog, OnlyTimesOfTheDayAreLogged) {
    struct TimeCase {
        const char* typed;
        const char* logged;
        int refused;
    };
    const TimeCase cases[] = {
        {"2359", "2359", 0}, {"0100", "0100", 0}, {"1259", "1259", 0},
        {"1299\r", "1209", 1},  // the second 9 makes no minute: 9 and Enter are 09
        {"1265\r", "1206", 1}, {"1260\r", "1206", 1}, {"33\r15", "0315", 1},
        {"24\r05", "0205", 1},  {"4\r1230", "1230", 1}, {"3\r00", "0300", 0}};
    for (TimeCase c : cases) {
        TavrixRun t;
        scriptToWritelog(t.sim);
        t.sim.type("\r").keys("Backspace Esc").type(c.typed);
        t.sim.type("ES1AA 1").keys("Ctrl+Enter");
        t.run();
        const auto lines = qsoLines(TavrixRun::readFile("DL1ABC.LOG"));
        ASSERT_EQ(lines.size(), 1u) << c.typed;
        EXPECT_EQ(lines[0].substr(25, 4), c.logged) << c.typed;
        EXPECT_EQ(beeps(t.sim), c.refused) << c.typed;
    }
}

// A refused date or time says so on the status strip until the next key, which gets the
// strip back as it was.
TEST(Writelog, ARefusalIsToldOnTheStatusStripUntilTheNextKey) {
    struct RefusalCase {
        const char* typed;
        const char* message;
        const char* strip;  // after the next key: the strip as it was
    };
    const RefusalCase cases[] = {{"19991271\r", " No such date", " Date :   1999-12-71"},
                                 {"\r65", " No such time", ""},
                                 {"\r\b\b\b33", " No such time", ""}};  // the hour 33
    for (RefusalCase c : cases) {
        for (bool nextKey : {false, true}) {
            TavrixRun t;
            scriptToWritelog(t.sim);
            t.sim.type(c.typed);
            if (nextKey) t.sim.keys("Left");
            t.sim.snapshot("strip");
            t.run();
            const auto& screen = t.sim.snapshotOf("strip");
            EXPECT_EQ(rowOf(screen, 21, 55, 26), nextKey ? c.strip : c.message) << c.typed;
            EXPECT_EQ(beeps(t.sim), 1) << c.typed;
        }
    }
}

TEST(Writelog, MinuteEditorKeys) {
    TavrixRun t;
    scriptToWritelog(t.sim);
    t.sim.type("\r").type("a")            // rejected with a beep
        .type("7\r")                        // one digit and Enter: "07"
        .snapshot("contact");
    t.run();
    ASSERT_GE(t.sim.tones().size(), 2u);
    EXPECT_EQ(t.sim.tones()[0].hz, 770);
    EXPECT_EQ(t.sim.tones()[1].timeMs - t.sim.tones()[0].timeMs, 50);
    EXPECT_EQ(entry().minuteText, "07");
    EXPECT_EQ(entry().hourText, "12");
    EXPECT_EQ(t.sim.snapshotOf("contact").text(11, 21, 5), "12:07");
}

TEST(Writelog, TabInTheNumberFieldAndCtrlTOpenTheTimeEntry) {
    TavrixRun t;
    scriptToWritelog(t.sim);
    t.sim.type("\r15")
        .type("ES1 5\t")
        .keys("Esc")
        .type("20")
        .snapshot("ctrl t")
        .keys("Ctrl+T Esc")
        .type("45");
    t.run();
    EXPECT_EQ(entry().minuteText, "45");
    EXPECT_EQ(t.sim.snapshotOf("ctrl t").text(14, 21, 2), "20");
    EXPECT_EQ(entry().line.numberField, "5");
}

}  // namespace
