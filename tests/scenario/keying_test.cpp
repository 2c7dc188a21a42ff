// The transmitter does what the operator asked: queued keys go out in order and the lines
// go idle after them, a speed change holds for the rest of a message, the macros and the
// speed marks key what they stand for, the PTT lead and the AUTO-CQ pause are as set, and
// WRITELOG never opens a port.
#include <gtest/gtest.h>

#include "tests/support/morse_reader.h"
#include "tests/support/tavrix_run.h"

namespace {

using namespace test;
using tavrix::entry;
using tavrix::logBook;
using tavrix::settings;

constexpr long unit = 54;  // 22 WpM, step 14: 1200 / 22 = 54.5 ms

// The lengths of the key-down marks, in order.
std::vector<long> marks(const platform::SimBackend& sim) {
    std::vector<long> out;
    long down = -1;
    for (const auto& w : sim.portWrites()) {
        if (w.value == 3) down = w.timeMs;
        if (w.value != 3 && down >= 0) {
            out.push_back(w.timeMs - down);
            down = -1;
        }
    }
    return out;
}

// Keys typed while CW goes out wait in order behind the ones already waiting; when nothing
// is left to send, the lines are idle before the program waits for the next key.
TEST(Keying, QueuedKeysGoOutInOrderAndTheLinesEndIdle) {
    struct Case {
        const char* name;
        std::function<void(platform::SimBackend&)> keys;
        const char* keyed;
    };
    const Case cases[] = {
        {"Ins during the CQ, F3 during the queued Ins",
         [](auto& s) {
             s.type("ES1ABC").keys("F1").after(1000).keys("Ins").after(17000).keys("F3");
         },
         "CQ TEST DL1ABC DL1ABC TEST ES1ABC 5NN TT1 TU|"},
        {"F2 and F3 during the CQ",
         [](auto& s) { s.type("ES1ABC").keys("F1").after(500).keys("F2 F3"); },
         "CQ TEST DL1ABC DL1ABC TEST 5NN TT1 TU|"},
        {"an Enter in LYRA queued behind the CQ",
         [](auto& s) { s.type("ES1ABC").keys("F1").after(500).keys("Enter"); },
         "CQ TEST DL1ABC DL1ABC TEST|"},
        {"an Enter in VEGA that sends nothing",
         [](auto& s) { s.keys("Shift+Tab").type("ESABC 5").keys("F1").after(500).keys("Enter"); },
         "CQ TEST DL1ABC DL1ABC TEST|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavrixRun t;
        scriptToOperating(t.sim);
        c.keys(t.sim);
        t.run();
        ASSERT_TRUE(t.scriptEnded);
        EXPECT_EQ(keyedText(t.sim, unit), c.keyed);
        ASSERT_FALSE(t.sim.portWrites().empty());
        EXPECT_EQ(t.sim.portWrites().back().value, 0);  // idle: the program waits for a key
        EXPECT_TRUE(entry().pending.empty());
    }
}

// Alt+F10 during a half-baud message: the rest of it follows the new step, both the words
// at the half-baud step and the own call ("$") at the set step.
TEST(Keying, ASpeedChangeHoldsForTheRestOfTheMessage) {
    TavrixRun t;
    TavrixRun::writeFile(
        "Texts.lst", "F1:  CQ\r\nF2:  5NN #\r\nF3:  TU\r\nF4:  DE $\r\nF5:  EEEE EEEE $ EEEE\r\n");
    scriptToOperating(t.sim);
    t.sim.keys("* F5").after(300).keys("Alt+F10");
    t.run();
    // Step 13 (24 WpM, 50 ms units) for the own call DL1ABC, half-baud step 10 (30 WpM,
    // 40 ms units) for the words after it.
    const std::vector<long> m = marks(t.sim);
    ASSERT_EQ(m.size(), 4u + 4u + 22u + 4u);
    for (size_t i = m.size() - 4; i < m.size(); ++i) EXPECT_EQ(m[i], 40) << i;
    for (size_t i = m.size() - 26; i < m.size() - 4; ++i)
        EXPECT_TRUE(m[i] == 50 || m[i] == 150) << i << ": " << m[i];
    for (size_t i = 4; i < 8; ++i) EXPECT_EQ(m[i], 40) << i;  // the second word, after the change
}

// After a contact the macros take the logged callsign and number: "@" the callsign, "#"
// the number sent to it, with the zeros keyed as "0".
TEST(Keying, AfterTheContactTheMacrosTakeTheLoggedOne) {
    TavrixRun t;
    TavrixRun::writeFile("TAVRIX.INI", "DL1ABC\r\n21121\r\n007\r\n01914025100\r\n");
    TavrixRun::writeFile("Texts.lst", "F1:  CQ\r\nF2:  5NN #\r\nF3:  TU @ #\r\n");
    t.sim.type(" \ry\rJo\r\rStreet\r\r\r\r\r").keys("n").after(100);
    t.sim.type("ES1ABC 5").keys("Ctrl+Enter").after(100).keys("F3");
    t.run();
    ASSERT_EQ(logBook().count(), 1);
    EXPECT_EQ(entry().sentText, "008");
    EXPECT_EQ(keyedText(t.sim, unit), "TU ES1ABC 007|");
}

// Half-baud sending ("*"): a speed mark keys its character four steps faster, the words
// after a blank go three steps faster, the own call ("$") at the set step.
TEST(Keying, SpeedMarksAndHalfBaud) {
    TavrixRun t;
    TavrixRun::writeFile("TAVRIX.INI", "EEE\r\n21111\r\n\r\nT1910000100\r\n");
    TavrixRun::writeFile("Texts.lst", "F1:  CQ\r\nF2:  5NN #\r\nF3:  TU\r\nF4:  $\r\nF5:  T+E T $\r\n");
    t.sim.type(" \ry\rJo\r\rStreet\r\r\r\r").keys("n").after(100);
    t.sim.keys("* F5");
    t.run();
    // T at step 10 (30 WpM, 40 ms units), E four steps faster (step 6, 38 WpM: 31.6 ms), then
    // T at the half-baud step (step 7, 36 WpM: 33.3 ms), the own call at the set step again.
    const std::vector<long> m = marks(t.sim);
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(m[0], 3 * 40);
    EXPECT_NEAR(static_cast<double>(m[1]), 31.6, 1.0);  // a unit at 38 WpM
    EXPECT_EQ(m[2], 100);
    for (size_t i = 3; i < 6; ++i) EXPECT_EQ(m[i], 40) << i;
}

// The PTT lead before the first element is the set delay, and AUTO-CQ pauses for the set
// seconds, whatever the factor in TAVRIX.INI; that factor is written back unchanged.
TEST(Keying, ThePttLeadAndTheAutoCqPauseAreAsSet) {
    for (const char* factor : {"100", "059", "250"}) {
        SCOPED_TRACE(factor);
        TavrixRun t;
        TavrixRun::writeFile("TAVRIX.INI",
                             std::string("DL1ABC\r\n21121\r\n\r\nT1914300") + factor + "\r\n");
        t.sim.type(" \ry\rJo\r\rStreet\r\r\r\r").keys("n").after(100);
        t.sim.keys("F10").after(12000).keys("Esc").after(5000).keys("Alt+X y");
        t.run();
        ASSERT_EQ(t.exitCode, 0);
        const auto& w = t.sim.portWrites();
        ASSERT_GE(w.size(), 3u);
        EXPECT_EQ(w[0].value, 0);  // idle at start
        EXPECT_EQ(w[1].value, 2);  // PTT, then the first element 300 ms later
        EXPECT_EQ(w[2].timeMs - w[1].timeMs, 300);
        long idleAt = -1, nextPtt = -1;
        for (size_t i = 2; i < w.size() && nextPtt < 0; ++i) {
            if (w[i].value == 0 && idleAt < 0)
                idleAt = w[i].timeMs;
            else if (w[i].value == 2 && idleAt >= 0 && w[i - 1].value == 0)
                nextPtt = w[i].timeMs;
        }
        EXPECT_EQ(nextPtt - idleAt, 2000);  // the AUTO-CQ pause of 2 seconds
        EXPECT_NE(TavrixRun::readFile("TAVRIX.INI").find("T1914300" + std::string(factor) + "\r\n"),
                  std::string::npos);
    }
}

// The speed check on an exact clock measures the neutral factor.
TEST(Keying, TheSpeedCheckMeasuresTheNeutralFactorOnAnExactClock) {
    TavrixRun t;
    t.sim.type(" dl1abc\ry\rJo\r\rStreet\r\r\r\r").keys("y").after(3500).keys("Alt+X y");
    t.run();
    EXPECT_EQ(settings().speedCalibration, 100);
    EXPECT_NE(TavrixRun::readFile("TAVRIX.INI").find("025100\r\n"), std::string::npos);
}

// VEGA Search with the shipped messages, callsign and number typed first: the first Enter
// calls with the own callsign and logs nothing, the second sends the exchange and logs.
TEST(Keying, TheShippedMessagesInVegaSearch) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.keys("Shift+Tab")
        .type("ES1ABC 5")
        .keys("Enter")
        .after(30000)
        .snapshot("once")
        .keys("Enter");
    t.run();
    EXPECT_EQ(keyedText(t.sim, unit), "DE DL1ABC|5NN TT1|");
    EXPECT_EQ(rowOf(t.sim.snapshotOf("once"), 21, 20, 6), "ES1ABC");  // not logged yet
    EXPECT_EQ(logBook().count(), 1);
}

// WRITELOG never keys: no port is opened, whichever way the set-up was left.
TEST(Keying, WritelogOpensNoPortOnAnySetUpPath) {
    struct Case {
        const char* name;
        bool previousSetUp;  // TAVRIX.INI with WRITELOG on COM1, and a log with its header
        std::function<void(platform::SimBackend&)> keys;
    };
    const Case cases[] = {
        {"through the screens", false, [](auto& s) { scriptToOperating(s, 1); }},
        {"Ctrl+Enter on the logging screen", true,
         [](auto& s) { s.type(" \r\r\r\r\r\r").keys("Ctrl+Enter").after(100); }},
        {"the previous set-up accepted", true,
         [](auto& s) { s.keys("Space Ctrl+Enter").after(100); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TavrixRun t;
        if (c.previousSetUp) {
            TavrixRun::writeFile("TAVRIX.INI", "DL1ABC\r\n21211\r\n001\r\nT1914025100\r\n");
            TavrixRun::writeFile("DL1ABC.LOG",
                                 "START-OF-LOG: 2.0\r\nCALLSIGN: DL1ABC\r\n"
                                 "CATEGORY: SO-MIX (A)\r\nNAME: Jo\r\nADDRESS: Street\r\n");
        }
        c.keys(t.sim);
        t.sim.keys("Enter").type("05ES1AA 1").keys("Ctrl+Enter");
        t.run();
        EXPECT_EQ(settings().loggingMode, tavrix::LoggingMode::Writelog);
        EXPECT_EQ(settings().cwPort, tavrix::cwPortNone);
        EXPECT_TRUE(t.sim.portWrites().empty());
        EXPECT_EQ(qsoLines(TavrixRun::readFile("DL1ABC.LOG")).size(), 1u);
    }
}

// The speed dialog confirmed empty keeps the speed and shows it.
TEST(Keying, AnEmptySpeedKeepsTheSpeedShown) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.keys("Alt+S Del Del Enter");
    t.run();
    EXPECT_EQ(settings().cwSpeedStep, 14);
    EXPECT_EQ(t.row(22, 73, 8), "22 WpM");
}

}  // namespace
