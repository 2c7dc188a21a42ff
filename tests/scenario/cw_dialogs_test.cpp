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
