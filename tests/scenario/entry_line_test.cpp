// Typing the callsign and the number into the entry line.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/morse_reader.h"
#include "tests/support/tavrix_run.h"

namespace {

using namespace test;
using tavrix::entry;
using tavrix::settings;

// One row of the table: the keys to type once the entry line is ready, and the state that both the
// program's own fields and the screen must then show.
struct Case {
    const char* name;
    // Only adds input to the script; nothing is typed until run() plays it.
    std::function<void(platform::SimBackend&)> keys;
    const char* call;
    const char* number;
    // The numeric value of the program's active field: 1 for the callsign, 2 for the number.
    int activeField;
    // Counted from 1 within the active field, so an empty field gives 1 and twelve letters give
    // 13, the place after the last one.
    int cursorColumn;
};

// Typing inserts at the cursor, and a full callsign drops its last letter: in ABCDEFGHIJKL, Home
// and three Rights lead to column 4, the 9 goes in there, L falls off and the cursor ends in
// column 5.
TEST(EntryLine, EditingCases) {
    const Case cases[] = {
        {"13 letters", [](auto& s) { s.type("abcdefghijklm"); }, "ABCDEFGHIJKL", "", 1, 13},
        {"digit into a full field",
         [](auto& s) { s.type("ABCDEFGHIJKL").keys("Home Right").keys("Right Right").type("9"); },
         "ABC9DEFGHIJK", "", 1, 5},
        {"digit in the number field", [](auto& s) { s.type("ES1ABC\t5"); }, "ES1ABC", "5", 2, 2},
        {"fifth digit", [](auto& s) { s.type("ES1ABC\t12345"); }, "ES1ABC", "1234", 2, 5},
        {"letter in the number field", [](auto& s) { s.type("ES1ABC\t1a/"); }, "ES1ABC", "1", 2, 2},
        {"question marks", [](auto& s) { s.type("es?abc\t?"); }, "ES?ABC", "?", 2, 2},
        {"Backspace from the number field", [](auto& s) { s.type("ES1\t").keys("Backspace"); },
         "ES1", "", 1, 4},
        {"Backspace in the number field", [](auto& s) { s.type("ES1\t12").keys("Backspace"); },
         "ES1", "1", 2, 2},
        {"Backspace in the callsign", [](auto& s) { s.type("ES1X").keys("Backspace"); }, "ES1", "",
         1, 4},
        {"Backspace at the first column", [](auto& s) { s.type("ES1").keys("Home Backspace"); },
         "ES1", "", 1, 1},
        {"Tab with one character", [](auto& s) { s.type("E\t"); }, "E", "", 2, 1},
        {"Space is Tab", [](auto& s) { s.type("ES1 12"); }, "ES1", "12", 2, 3},
        {"Tab back to the callsign", [](auto& s) { s.type("ES1\t12\t"); }, "ES1", "12", 1, 4},
        {"Del", [](auto& s) { s.type("ES1ABC").keys("Home Del"); }, "S1ABC", "", 1, 1},
        {"Left and End", [](auto& s) { s.type("ES1").keys("Left Left").type("X").keys("End"); },
         "EXS1", "", 1, 5},
        {"Right stops after the text", [](auto& s) { s.type("ES1").keys("Right"); }, "ES1", "", 1,
         4},
        {"Esc in the callsign", [](auto& s) { s.type("ES1ABC").keys("Esc"); }, "", "", 1, 1},
        {"Esc in the number", [](auto& s) { s.type("ES1ABC\t12").keys("Esc"); }, "ES1ABC", "", 2,
         1},
        {"F12 switches fields", [](auto& s) { s.type("ES1").keys("F12").type("7"); }, "ES1", "7", 2,
         2},
        {"PgUp goes to the number after three characters",
         [](auto& s) {
             // The first PgUp meets two characters and stays, so the 1 still lands in the
             // callsign; the second meets three and moves on, so the 5 lands in the number.
             s.type("ES").keys("PgUp").after(10000).type("1").keys("PgUp").after(10000).type("5");
         },
         "ES1", "5", 2, 2},
    };
    // A new run for each row keeps text typed in one case out of the next.
    for (const Case& c : cases) {
        TavrixRun t;
        scriptToOperating(t.sim);
        c.keys(t.sim);
        t.run();
        // A script that did not finish ends the whole test here, as the state below would belong
        // to a half-typed case.
        ASSERT_TRUE(t.scriptEnded) << c.name;
        EXPECT_EQ(entry().line.callField, c.call) << c.name;
        EXPECT_EQ(entry().line.numberField, c.number) << c.name;
        EXPECT_EQ(static_cast<int>(entry().line.activeField), c.activeField) << c.name;
        EXPECT_EQ(static_cast<int>(entry().line.cursor) + 1, c.cursorColumn) << c.name;
        // The screen is checked apart from the fields, so a correct field with a stale display
        // still fails. Thirteen columns hold twelve letters and the cursor after them.
        EXPECT_EQ(t.row(21, 20, 13), c.call) << c.name;
        EXPECT_EQ(t.row(21, 38, 5), c.number) << c.name;
        // The cursor waits in the active field.
        EXPECT_EQ(t.sim.screen().cursorRow(), 21) << c.name;
        // The callsign starts in screen column 20 and the number in 38, hence the bases 19 and 37:
        // a full callsign puts the cursor at 19 + 13 = 32.
        EXPECT_EQ(t.sim.screen().cursorColumn(),
                  (c.activeField == 1 ? 19 : 37) + c.cursorColumn) << c.name;
    }
}

TEST(EntryLine, CtrlCTogglesTheNeededMultArrowAndCtrlSTheSidetone) {
    TavrixRun t;
    scriptToOperating(t.sim);
    // Ctrl+S comes before F3, so the sidetone is already off when the message starts.
    t.sim.snapshot("on").keys("Ctrl+C").snapshot("off").keys("Ctrl+S F3");
    t.run();
    // Here the column comes before the row, the reverse of row() above.
    EXPECT_EQ(t.sim.snapshotOf("on").text(80, 21, 1), "↑");
    EXPECT_EQ(t.sim.snapshotOf("on").cell(80, 21).textColour(), 10);
    EXPECT_EQ(t.sim.snapshotOf("off").text(80, 21, 1), " ");
    EXPECT_FALSE(entry().line.neededMultShown);
    EXPECT_FALSE(settings().sidetoneOn);
    // Without the sidetone the message is keyed on the port and nothing sounds.
    EXPECT_EQ(keyedText(t.sim, 54), "TU|");
    // An entry of 0 Hz is silence. The loop would also pass with no entries, so the keyed text
    // checked above is what shows that the message went out.
    for (const auto& tone : t.sim.tones()) EXPECT_EQ(tone.hz, 0);
}

}  // namespace
