// The CW settings dialogs, the start-up speed check and the keyboard sender.
#include <gtest/gtest.h>

#include "tests/support/morse_reader.h"
#include "tests/support/tavrix_run.h"

namespace {

using namespace test;
using tavrix::display;
using tavrix::entry;
using tavrix::logBook;
using tavrix::settings;

TEST(CwDialogs, SpeedCheckAnsweredYesMeasuresTheDelay) {
    TavrixRun t;
    t.sim.type(" dl1abc\ry\rJo\r\rStreet\r\r\r\r").type("y").after(100);
    t.run();
    EXPECT_EQ(settings().speedCalibration, 100);  // the delay of 3000 ms took 3.00 s
}

TEST(CwDialogs, SpeedCheckAnsweredNoKeepsTheFactor) {
    TavrixRun t;
    TavrixRun::writeFile("TAVRIX.INI", "DL1ABC\r\n21121\r\n\r\nT1914300250\r\n");
    t.sim.type(" \ry\rJo\r\rStreet\r\r\r\r").type("n").after(100);
    t.run();
    EXPECT_EQ(settings().speedCalibration, 250);
    EXPECT_EQ(settings().pttDelayMs, 300);
}

struct Case {
    const char* name;
    std::function<void(platform::SimBackend&)> keys;
    std::function<void()> check;
};

TEST(CwDialogs, Dialogs) {
    const Case cases[] = {
        {"send-as 0: O, Esc keeps it", [](auto& s) { s.keys("Alt+0").type("xo").keys("Esc"); },
         [] { EXPECT_EQ(settings().sendZeroAs, 'O'); }},
        {"send-as 1: A", [](auto& s) { s.keys("Alt+1").type("a\r"); },
         [] { EXPECT_EQ(settings().sendOneAs, 'A'); }},
        {"send-as 9: 1 is not accepted", [](auto& s) { s.keys("Alt+9").type("1\r"); },
         [] { EXPECT_EQ(settings().sendNineAs, '9'); }},
        {"PTT delay 120", [](auto& s) { s.keys("Alt+L").type("120\r"); },
         [] { EXPECT_EQ(settings().pttDelayMs, 120); }},
        {"PTT delay edited", [](auto& s) { s.keys("Alt+L End Backspace Backspace").type("\r"); },
         [] { EXPECT_EQ(settings().pttDelayMs, 2); }},
        {"AUTO-CQ pause 5, 0 ignored", [](auto& s) { s.keys("Alt+A").type("50\r"); },
         [] { EXPECT_EQ(settings().autoCqPause, 5); }},
        {"speed 31 WpM gives 30", [](auto& s) { s.keys("Alt+S").type("31\r"); },
         [] { EXPECT_EQ(settings().cwSpeedStep, 10); }},
        {"speed 5 WpM gives 6", [](auto& s) { s.keys("Alt+S Del Del").type("5\r"); },
         [] { EXPECT_EQ(settings().cwSpeedStep, 22); }},
        {"speed: Esc on an empty field keeps it", [](auto& s) { s.keys("Alt+S Del Del Esc"); },
         [] { EXPECT_EQ(settings().cwSpeedStep, 14); }},
        {"sent number 42", [](auto& s) { s.keys("Alt+N").type("0042\r"); },
         [] {
             EXPECT_EQ(entry().sentNumber, 42);
             EXPECT_EQ(entry().sentText, "042");
         }},
        {"sent number with letters keeps the number",
         [](auto& s) { s.keys("Alt+N").type("AB1\r"); },
         [] {
             EXPECT_EQ(entry().sentNumber, 1);
             EXPECT_EQ(entry().sentText, "001");
         }},
    };
    for (const Case& c : cases) {
        TavrixRun t;
        scriptToOperating(t.sim);
        c.keys(t.sim);
        t.run();
        SCOPED_TRACE(c.name);
        c.check();
    }
}

// Rows 21 and 22 of two screens, cell by cell (characters and colours): where they differ.
std::string bottomRowsDiffer(const platform::TextScreen& a, const platform::TextScreen& b) {
    std::string differ;
    for (int r = 21; r <= 22; ++r)
        for (int c = 1; c <= platform::TextScreen::columns; ++c)
            if (!(a.cell(c, r) == b.cell(c, r)))
                differ += " (" + std::to_string(c) + "," + std::to_string(r) + ")";
    return differ;
}

// A dialog over the operating screen gives back the cells it covered when it closes: the
// status strip's label, the log box's bottom edge.
TEST(CwDialogs, ClosedDialogsGiveBackWhatTheyCovered) {
    const std::pair<const char*, const char*> dialogs[] = {
        {"PTT delay", "Alt+L 1 2 0 Enter"},  {"AUTO-CQ pause", "Alt+A 5 Enter"},
        {"send-as 0", "Alt+0 O Enter"},      {"send-as 9, left with Esc", "Alt+9 Esc"},
        {"quit answered no", "Alt+Q N"},     {"note", "Alt+R Q R M Enter"},
        {"note left with Esc", "Alt+R Esc"},
    };
    for (const auto& [name, keys] : dialogs) {
        SCOPED_TRACE(name);
        TavrixRun t;
        scriptToOperating(t.sim);
        t.sim.type("OH2").snapshot("before").keys(keys).snapshot("after").type("B");
        t.run();
        const platform::TextScreen& before = t.sim.snapshotOf("before");
        EXPECT_EQ(rowOf(before, 21, 55), " Ctrl+C for needed mult: ↑");
        EXPECT_EQ(bottomRowsDiffer(before, t.sim.snapshotOf("after")), "");
        EXPECT_EQ(t.row(21, 20, 4), "OH2B");  // the callsign field goes on being typed
    }
}

// With half-baud sending on, the strip shows its label again after the dialog, as it did
// before; the value set shows in the dialog while it is open.
TEST(CwDialogs, HalfBaudLabelAndTheNewValue) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.type("*").keys("Alt+L").type("12").snapshot("ptt").type("0\r");
    t.sim.keys("Alt+A").type("7").snapshot("pause").type("\r").snapshot("closed");
    t.run();
    EXPECT_EQ(rowOf(t.sim.snapshotOf("ptt"), 21, 56, 24), "  PTT delay = 12  Ms");
    EXPECT_EQ(rowOf(t.sim.snapshotOf("pause"), 21, 56, 24), "AUTO-CQ pause = 7 Sec");
    EXPECT_EQ(rowOf(t.sim.snapshotOf("closed"), 21, 55, 25), " Half-baud sending");
    EXPECT_EQ(settings().pttDelayMs, 120);
    EXPECT_EQ(settings().autoCqPause, 7);
}

// The speed and sent-number dialogs edit their value in its own place, where the new value
// stays.
TEST(CwDialogs, ValuesEditedInPlaceStayShown) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.keys("Alt+S").type("30\r").keys("Alt+N").type("0042\r");
    t.run();
    EXPECT_EQ(t.row(22, 73), "30 WpM");
    EXPECT_EQ(t.row(21, 33, 5), "042");
    EXPECT_EQ(t.row(21, 55), " Ctrl+C for needed mult: ↑");
}

TEST(KeyboardSender, TypedTextIsKeyedAndPlusLogs) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.type("OH2BH 5").keys("Alt+K").snapshot("open").type("tu").after(5000).type("+");
    t.run();
    EXPECT_EQ(rowOf(t.sim.snapshotOf("open"), 22, 55, 18), " KeyBoard sender:");
    EXPECT_EQ(t.sim.snapshotOf("open").cell(56, 22).textColour(), 15);
    EXPECT_EQ(keyedText(t.sim, 54), "TU TU DL1ABC TEST|");
    EXPECT_EQ(logBook().count(), 1);
    EXPECT_EQ(t.row(22, 55, 18), " FuncKeys sender:");
    ASSERT_GE(t.sim.portWrites().size(), 2u);
    EXPECT_EQ(t.sim.portWrites()[0].value, 0);  // idle from the start
    EXPECT_EQ(t.sim.portWrites()[1].value, 2);  // PTT on as the sender opens
}

TEST(KeyboardSender, EscClosesItAndTheWordGapIsNineUnits) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.keys("Alt+K").type("e e").after(5000).keys("Esc");
    t.run();
    const auto& w = t.sim.portWrites();
    ASSERT_GE(w.size(), 5u);
    EXPECT_NEAR(static_cast<double>(w[4].timeMs - w[3].timeMs), 490.9, 1.0);  // first key-up to second key-down: 9 units of 54.5 ms
    EXPECT_EQ(w.back().value, 0);
    EXPECT_EQ(logBook().count(), 0);
}

}  // namespace

namespace {

TEST(MessageEditor, EditsAreStoredAndSavedInTheNineteenLineForm) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.keys("Alt+T")
        .snapshot("panel")
        .type("xx!z")  // 18 characters at most; "!" is not taken
        .keys("Down")
        .type("y")  // the cursor keeps its column where it can
        .keys("Up")
        .snapshot("back")
        .keys("End Del")
        .keys("Home Backspace")  // nothing to delete there
        .keys("Esc");
    t.run();
    EXPECT_EQ(rowOf(t.sim.snapshotOf("panel"), 1, 55, 26), "  SENDING TEXTs EDITION:");
    EXPECT_EQ(rowOf(t.sim.snapshotOf("panel"), 3, 57, 2), "F1");
    EXPECT_EQ(rowOf(t.sim.snapshotOf("panel"), 17, 56, 14), "Ins  = F5 + F2");
    EXPECT_EQ(t.sim.snapshotOf("back").cursorColumn(), 61 + 7 - 1);  // column 7 kept
    EXPECT_EQ(settings().messages[0], "CQ TEST $ $ TESTXX");
    EXPECT_EQ(settings().messages[1], "5NN #Y");
    EXPECT_EQ(settings().messages[14], "@ 5NN #Y");
    const std::string file = TavrixRun::readFile("Texts.lst");
    EXPECT_EQ(file.substr(0, file.find("\r\n")), "F1:  CQ TEST $ $ TESTXX");
    EXPECT_NE(file.find("\r\nIns = F5 + F2\r\n"), std::string::npos);
    EXPECT_EQ(t.row(1, 55, 26), "             Alt+H = Help");
    EXPECT_EQ(display().checkMaxShown, 33);
}

TEST(MessageEditor, LeavingWithoutAChangeRewritesTheFile) {
    TavrixRun t;
    TavrixRun::writeFile("Texts.lst", "F1:CQ TEST $\r\n");
    scriptToOperating(t.sim);
    t.sim.keys("Alt+T").type("\r");
    t.run();
    const std::string file = TavrixRun::readFile("Texts.lst");
    EXPECT_EQ(file.substr(0, 21), "F1:  CQ TEST $\r\nF2:  ");
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 19);
}

}  // namespace
