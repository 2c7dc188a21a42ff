// The operating keys: logging, clearing, band and mode, help, colours, the sent number.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/tavrix_run.h"

namespace {

using namespace test;
using tavrix::entry;
using tavrix::settings;

struct Case {
    const char* name;
    std::function<void(platform::SimBackend&)> keys;
    bool logged;  // the contact went to the log: the serial number moved on, the fields emptied
    const char* call;
    const char* number;
};

TEST(Dispatcher, WhichKeysLogTheContact) {
    const Case cases[] = {
        {"+ with an empty number", [](auto& s) { s.type("ES1ABC+"); }, false, "ES1ABC", ""},
        {"+ with a callsign without digit", [](auto& s) { s.type("ESABC 12+"); }, false, "ESABC",
         "12"},
        {"+ complete", [](auto& s) { s.type("ES1ABC 12+"); }, true, "", ""},
        {"= complete", [](auto& s) { s.type("ES1ABC 12="); }, true, "", ""},
        {"- complete", [](auto& s) { s.type("ES1ABC 12-"); }, true, "", ""},
        {"PgDn complete", [](auto& s) { s.type("ES1ABC 12").keys("PgDn"); }, true, "", ""},
        {"F12 complete", [](auto& s) { s.type("ES1ABC 12").keys("F12"); }, true, "", ""},
        {"F12 with a callsign without digit", [](auto& s) { s.type("ESABC 12").keys("F12"); },
         false, "ESABC", "12"},
        {"Ctrl+Enter complete", [](auto& s) { s.type("ES1ABC 12").keys("Ctrl+Enter"); }, true, "",
         ""},
        {"Ctrl+Enter with exchange count 0 in VEGA style",
         [](auto& s) { s.keys("Shift+Tab").type("ES1ABC 12").keys("Ctrl+Enter"); }, true, "", ""},
        {"Ctrl+Enter incomplete", [](auto& s) { s.type("ES1ABC").keys("Ctrl+Enter"); }, false,
         "ES1ABC", ""},
        {"Enter in LYRA moves to the number", [](auto& s) { s.type("ES1ABC\r5"); }, false, "ES1ABC",
         "5"},
        {"Enter in LYRA logs a complete contact", [](auto& s) { s.type("ES1ABC\r5\r"); }, true, "",
         ""},
        {"Enter with only a number goes to the callsign", [](auto& s) { s.type("\t5\rES1"); },
         false, "ES1", "5"},
        {"Ctrl+W clears", [](auto& s) { s.type("ES1ABC 12").keys("Ctrl+W"); }, false, "", ""},
        {"Alt+W clears", [](auto& s) { s.type("ES1ABC 12").keys("Alt+W"); }, false, "", ""},
        {"SSB: + still logs", [](auto& s) { s.keys("Alt+M").type("ES1ABC 12+"); }, true, "", ""},
    };
    for (const Case& c : cases) {
        TavrixRun t;
        scriptToOperating(t.sim);
        c.keys(t.sim);
        t.run();
        ASSERT_TRUE(t.scriptEnded) << c.name;
        EXPECT_EQ(entry().sentNumber, c.logged ? 2 : 1) << c.name;
        EXPECT_EQ(t.row(21, 33, 4), c.logged ? "002" : "001") << c.name;
        EXPECT_EQ(entry().line.callField, c.call) << c.name;
        EXPECT_EQ(entry().line.numberField, c.number) << c.name;
        EXPECT_EQ(t.row(21, 20, 13), c.call) << c.name;
    }
}

TEST(Dispatcher, AnInvalidCallsignShowsCallInRed) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.type("ESABC 12+");
    t.run();
    EXPECT_EQ(t.row(21, 47, 6), "CALL?");
    EXPECT_EQ(t.cell(47, 21).textColour(), 4);
    EXPECT_EQ(t.cell(47, 21).background(), 7);  // on the entry line of scheme 1
}

TEST(Dispatcher, PlusLogsAndTheNextContactStartsAfterTheTu) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.type("ES1ABC 12+");
    t.run();
    EXPECT_EQ(entry().sequenceState,
              tavrix::SequenceState::CqSent);  // 8 after the TU becomes 1 in the next contact
    EXPECT_EQ(entry().line.activeField, tavrix::Field::Call);
}

TEST(Dispatcher, AltIRaisesTheReceivedNumber) {
    struct NumberCase {
        const char* typed;
        const char* after;
    };
    for (NumberCase c : {NumberCase{"0009", "010"}, NumberCase{"9999", "1000"}, NumberCase{"", ""},
                         NumberCase{"12", "013"}, NumberCase{"1?", "1?"}}) {
        TavrixRun t;
        scriptToOperating(t.sim);
        t.sim.type("ES1ABC ").type(c.typed).keys("Alt+I");
        t.run();
        EXPECT_EQ(entry().line.numberField, c.after) << c.typed;
        EXPECT_EQ(entry().line.cursor, std::string(c.after).size());
        EXPECT_EQ(t.row(21, 38, 5), c.after) << c.typed;
    }
}

TEST(Dispatcher, ModeKeysDependOnTheLoggingMode) {
    {
        TavrixRun t;
        scriptToOperating(t.sim);
        t.sim.keys("Alt+M").type("ES1").keys("Ctrl+F9");
        t.run();
        EXPECT_EQ(entry().mode, tavrix::Mode::Ssb);
        EXPECT_EQ(t.row(21, 8, 2), "PH");
        EXPECT_NE(t.row(24).find("STOP"), std::string::npos);  // the message keys' panel stays: they speak in SSB
        EXPECT_EQ(settings().callerSpeedStep, 14);
        EXPECT_EQ(entry().line.callField, "ES1");
    }
    {
        TavrixRun t;
        scriptToOperating(t.sim, 2);
        t.sim.keys("Alt+M Ctrl+F9 Ctrl+F9");
        t.run();
        EXPECT_EQ(settings().loggingMode, tavrix::LoggingMode::Training);
        EXPECT_EQ(entry().mode, tavrix::Mode::Cw);
        EXPECT_EQ(t.row(21, 8, 2), "CW");
        EXPECT_EQ(settings().callerSpeedStep, 16);
    }
}

// In SSB the function keys move the sequence as in CW; without voice files nothing is
// played nor keyed, and the notices name the files.
TEST(Dispatcher, InSsbTheFunctionKeysMoveTheSequenceWithoutVoiceFiles) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.keys("Alt+M F1");
    t.run();
    EXPECT_EQ(entry().sequenceState, tavrix::SequenceState::CqSent);
    EXPECT_TRUE(t.sim.playedClips().empty());
    EXPECT_TRUE(t.sim.portWrites().empty() || t.sim.portWrites().back().value == 0);
    ASSERT_FALSE(t.sim.notices().empty());
    EXPECT_EQ(t.sim.notices().back(), "voice/F1.wav: no such file (and 12 more skipped)");
    TavrixRun cw;
    scriptToOperating(cw.sim);
    cw.sim.keys("F1");
    cw.run();
    EXPECT_EQ(entry().sequenceState, tavrix::SequenceState::CqSent);
}

TEST(Dispatcher, ABandChangeInTheMiddleOfAContactKeepsBothFields) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.type("ES1ABC 12")
        .keys("Alt+B")
        .snapshot("up")
        .keys("Alt+V Alt+V")
        .snapshot("down")
        .keys("Alt+V")
        .type("3");
    t.run();
    EXPECT_EQ(t.sim.snapshotOf("up").text(4, 21, 3), "7  ");
    EXPECT_EQ(t.sim.snapshotOf("down").text(4, 21, 3), "1.8");
    EXPECT_EQ(entry().band, 6);
    EXPECT_EQ(t.row(21, 4, 3), "28");
    EXPECT_EQ(entry().line.callField, "ES1ABC");
    EXPECT_EQ(entry().line.numberField, "123");
    EXPECT_EQ(entry().sentNumber, 1);
    EXPECT_EQ(entry().workedColumn, 1 + 2 * 6 + 8);
}

TEST(Dispatcher, SentNumberKeys) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.keys("Alt+J Ctrl+PgUp Ctrl+PgUp Ctrl+PgDn");
    t.run();
    EXPECT_EQ(entry().sentNumber, 3);
    EXPECT_EQ(t.row(21, 33, 4), "003");
}

TEST(Dispatcher, HelpPagesAndClosing) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.keys("Alt+H")
        .snapshot("0")
        .keys("PgDn")
        .snapshot("17")
        .keys("PgDn")
        .snapshot("34")
        .keys("PgDn")
        .snapshot("51")
        .keys("PgDn")
        .snapshot("51 again")
        .keys("PgUp")
        .snapshot("back to 34")
        .keys("PgUp")
        .snapshot("back to 17")
        .keys("PgUp")
        .snapshot("back to 0")
        .keys("PgUp")
        .snapshot("still 0")
        .keys("PgDn Alt+H")
        .snapshot("closed")
        .keys("Alt+H")
        .snapshot("reopened");
    t.run();
    auto firstLine = [&](const char* name) { return rowOf(t.sim.snapshotOf(name), 2, 55, 26); };
    auto lastLine = [&](const char* name) { return rowOf(t.sim.snapshotOf(name), 18, 55, 26); };
    EXPECT_EQ(firstLine("0"), " Alt+A   Set AUTO-CQ delay");
    EXPECT_EQ(lastLine("0"), " Alt+U  Undelete last QSO");
    EXPECT_EQ(firstLine("17"), " Alt+W   Clear QSO");
    EXPECT_EQ(lastLine("17"), " Ctrl+PgUp  Inc Sent_NR");
    EXPECT_EQ(firstLine("34"), " Ctrl+PgDwn Dec Sent_NR");
    EXPECT_EQ(lastLine("34"), "         or STOP Sending");
    EXPECT_EQ(firstLine("51"), " Ctrl+G  Go to next spot");
    EXPECT_EQ(rowOf(t.sim.snapshotOf("51"), 11, 55, 26), " tavrix.conf:");
    EXPECT_EQ(firstLine("51 again"), " Ctrl+G  Go to next spot");
    EXPECT_EQ(firstLine("back to 34"), " Ctrl+PgDwn Dec Sent_NR");
    EXPECT_EQ(firstLine("back to 17"), " Alt+W   Clear QSO");
    EXPECT_EQ(firstLine("back to 0"), " Alt+A   Set AUTO-CQ delay");
    EXPECT_EQ(firstLine("still 0"), " Alt+A   Set AUTO-CQ delay");
    EXPECT_EQ(firstLine("reopened"), " Alt+A   Set AUTO-CQ delay");
    EXPECT_EQ(rowOf(t.sim.snapshotOf("0"), 1, 56, 25), "PgUp ↑           PgDwn ↓");
    EXPECT_EQ(t.sim.snapshotOf("0").cell(56, 1).textColour(), 14);
    EXPECT_EQ(t.sim.snapshotOf("0").cell(57, 4).textColour(), 4);   // line 3 in red
    EXPECT_EQ(t.sim.snapshotOf("0").cell(57, 3).textColour(), 0);   // scheme 1 entry 15
    EXPECT_EQ(t.sim.snapshotOf("0").cell(57, 3).background(), 7);   // entry 6
    EXPECT_EQ(rowOf(t.sim.snapshotOf("closed"), 1, 55, 26), "             Alt+H = Help");
}

TEST(Dispatcher, TheFiveColourSchemesRedrawTheWholeScreen) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.type("ES1").snapshot("1");
    for (int k = 2; k <= 6; ++k) t.sim.keys("Ctrl+Backspace").snapshot(std::to_string(k));
    t.run();
    // Per scheme, as specified: the title bar's background (entry 0), the operating area's
    // (entry 1), the check area's (entry 4), the box edges' text (entry 8), the entry line's
    // background and text (entries 2 and 9); a background above 7 acts as its lower bits.
    struct Seen {
        int title, operating, check, edge, entryBackground, entryText;
    };
    const Seen expected[] = {
        {1, 7, 7, 0, 1, 15},   // scheme 2
        {1, 2, 7, 15, 4, 15},  // scheme 3
        {0, 0, 0, 7, 7, 0},    // scheme 4: 15 as a background is 7
        {1, 7, 1, 0, 4, 15},   // scheme 5
        {0, 1, 1, 7, 7, 1},    // scheme 1 again
    };
    for (int k = 2; k <= 6; ++k) {
        const auto& screen = t.sim.snapshotOf(std::to_string(k));
        const Seen& e = expected[k - 2];
        EXPECT_EQ(screen.cell(1, 1).background(), e.title) << k;
        EXPECT_EQ(screen.cell(5, 3).background(), e.operating) << k;
        EXPECT_EQ(screen.cell(60, 10).background(), e.check) << k;
        EXPECT_EQ(screen.cell(13, 2).textColour(), e.edge) << k;
        EXPECT_EQ(screen.cell(20, 21).background(), e.entryBackground) << k;
        EXPECT_EQ(screen.cell(20, 21).textColour(), e.entryText) << k;
        EXPECT_EQ(screen.text(20, 21, 3), "ES1") << k;
    }
    const auto& first = t.sim.snapshotOf("1");
    const auto& again = t.sim.snapshotOf("6");
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c)
            if (!(r == 21 && c >= 17 && c <= 18)) {
                EXPECT_EQ(first.cell(c, r), again.cell(c, r)) << c << "," << r;
            }
    EXPECT_EQ(settings().colourSchemeIndex, 1);
}

}  // namespace
