// The sent-number dialog at the end of the set-up.
#include <gtest/gtest.h>

#include "tests/support/tavrix_run.h"

namespace {

using namespace test;
using tavrix::entry;
using tavrix::setup;

// A set-up that keeps the callsign of the settings file, whose next serial is 057;
// the dialog is on row 11.
void scriptSetup(platform::SimBackend& sim) {
    TavrixRun::writeFile("TAVRIX.INI", "DL1ABC\r\n21121\r\n057\r\n");
    sim.type(" \ry\rJo\r\rX\r\r\r\r");
}

struct Case {
    const char* name;
    std::function<void(platform::SimBackend&)> keys;
    int sentNumber;        // after the dialog
    const char* committed;
    int firstCycleNumber;  // what the first contact cycle shows
};

TEST(SentNumberDialog, Cases) {
    const Case cases[] = {
        {"kept", [](auto& s) { s.type("\r"); }, 57, "057", 57},
        {"zero", [](auto& s) { s.keys("Esc").type("0\r"); }, 0, "0", 1},
        {"fifth digit ignored", [](auto& s) { s.keys("Esc").type("12345\r"); }, 1234, "1234", 1234},
        {"Down confirms", [](auto& s) { s.keys("Esc").type("7").keys("Down"); }, 7, "7", 7},
        {"Tab confirms", [](auto& s) { s.keys("Esc").type("8\t"); }, 8, "8", 8},
        {"Ctrl+Enter confirms", [](auto& s) { s.keys("Esc").type("9").keys("Ctrl+Enter"); }, 9, "9",
         9},
        {"empty is not confirmed",
         [](auto& s) { s.keys("Esc").type("\r").keys("Down").type("x5\r"); }, 5, "5", 5},
        {"editing keys", [](auto& s) { s.keys("Home Del End Backspace").type("8\r"); }, 58, "58",
         58},
    };
    for (const Case& c : cases) {
        TavrixRun t;
        scriptSetup(t.sim);
        t.sim.snapshot("dialog");
        c.keys(t.sim);
        t.sim.snapshot("speed").type("n").after(100);
        t.run();
        EXPECT_TRUE(t.scriptEnded) << c.name;
        EXPECT_EQ(t.formRow("dialog", 11), " Sent Nr:  057") << c.name;
        EXPECT_EQ(t.formRow("speed", 11), std::string("    Sent:  ") + c.committed) << c.name;
        EXPECT_EQ(entry().committedSentText, c.committed) << c.name;
        EXPECT_EQ(entry().sentNumber, c.firstCycleNumber) << c.name;
    }
}

TEST(SentNumberDialog, AltXEndsTheProgram) {
    TavrixRun t;
    scriptSetup(t.sim);
    t.sim.keys("Alt+X");
    t.run();
    EXPECT_EQ(t.exitCode, 0);
    EXPECT_EQ(TavrixRun::readFile("TAVRIX.INI"), "DL1ABC\r\n21121\r\n057\r\n");
}

TEST(SentNumberDialog, ANewCallsignStartsAtOneWithoutTheDialog) {
    TavrixRun t;
    TavrixRun::writeFile("TAVRIX.INI", "DL1ABC\r\n21121\r\n057\r\n");
    t.sim.type(" ")
        .keys("Esc")
        .type("es1xyz\ry\rJo\r\rX\r\r\r\r")
        .snapshot("speed")
        .type("n")
        .after(100);
    t.run();
    EXPECT_EQ(setup().settingsFound, 0);
    EXPECT_EQ(t.formRow("speed", 11), "    Sent:  001");
    EXPECT_EQ(entry().sentNumber, 1);
}

}  // namespace
