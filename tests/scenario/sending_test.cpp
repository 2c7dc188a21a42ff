// CW contacts as the operator runs them: the messages keyed on the port, the sending
// styles, the queue of keys typed while sending, Esc and AUTO-CQ.
#include <gtest/gtest.h>

#include "tests/support/morse_reader.h"
#include "tests/support/tavrix_run.h"

namespace {

using namespace test;
using tavrix::entry;
using tavrix::logBook;
using tavrix::settings;

constexpr long unit = 54;  // 22 WpM, step 14: 1200 / 22 = 54.5 ms
constexpr long later = 30000;

TEST(Sending, AVegaRunContact) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.keys("Shift+Tab Alt+C")
        .type("\r")  // VEGA, CQ mode: Enter calls CQ
        .after(later)
        .type("ES1ABC\r")  // the call and the exchange
        .after(later)
        .type("5\r");  // TU: logged
    t.run();
    EXPECT_EQ(keyedText(t.sim, unit), "CQ TEST DL1ABC DL1ABC TEST|ES1ABC 5NN TT1|TU DL1ABC TEST|");
    EXPECT_EQ(logBook().count(), 1);
    EXPECT_EQ(entry().sequenceState, tavrix::SequenceState::CqSent);  // the TU counts as the next CQ
}

TEST(Sending, AVegaSearchContact) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.keys("Shift+Tab").type("ES1ABC\r").after(later).type("5\r");
    t.run();
    EXPECT_EQ(keyedText(t.sim, unit), "DE DL1ABC|5NN TT1|");
    EXPECT_EQ(logBook().count(), 1);
}

TEST(Sending, VegaSearchWithBothFieldsTypedFirst) {
    TavrixRun t;
    TavrixRun::writeFile("Texts.lst", "F1:  CQ\r\nF2:  5NN #\r\nF3:  TU\r\nF4:  $\r\n");
    scriptToOperating(t.sim);
    t.sim.keys("Shift+Tab")
        .type("ES1ABC 5\r")
        .after(later)
        .snapshot("once")
        .keys("Home")
        .after(later)
        .type("\r");
    t.run();
    EXPECT_EQ(keyedText(t.sim, unit), "DL1ABC|5NN TT1|");
    EXPECT_EQ(logBook().count(), 1);
}

TEST(Sending, ALyraContact) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.type("ES1ABC\r5\r").after(later).type("OH2BH 7+");
    t.run();
    EXPECT_EQ(keyedText(t.sim, unit), "TU DL1ABC TEST|");  // Enter never sends in LYRA
    EXPECT_EQ(logBook().count(), 2);
}

TEST(Sending, EscStopsTheMessageAndEmptiesTheQueue) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.keys("F1").after(500).keys("F2 F3").after(1500).keys("Esc");
    t.run();
    const long escAt = 100 + 500 + 1500;
    const auto& writes = t.sim.portWrites();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back().value, 0);  // PTT idle
    EXPECT_LE(writes.back().timeMs - escAt, 4 * unit + 10);  // within the element in progress
    EXPECT_TRUE(entry().pending.empty());
    EXPECT_EQ(keyedText(t.sim, unit).find("5NN"), std::string::npos);  // nothing queued went out
}

TEST(Sending, KeysTypedDuringAMessageGoIntoTheFieldsOrTheQueue) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.keys("F3").after(200).type("OH2").keys("F2");
    t.run();
    EXPECT_EQ(entry().line.callField, "OH2");
    EXPECT_EQ(keyedText(t.sim, unit), "TU 5NN TT1|");  // F2 worked off after the TU
    EXPECT_EQ(entry().sequenceState,
              tavrix::SequenceState::ExchangeSent);  // a queued F2 below state 5
}

TEST(Sending, AltWDuringAMessageClearsBothFieldsAndTheMarks) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.type("ESABC 12+").after(20000).snapshot("marked").keys("F1").after(300).keys("Alt+W");
    t.sim.after(10).snapshot("cleared").keys("Home");  // read while the CQ still goes out
    t.run();
    EXPECT_EQ(rowOf(t.sim.snapshotOf("marked"), 21, 47, 5), "CALL?");
    EXPECT_EQ(rowOf(t.sim.snapshotOf("cleared"), 21, 20, 13), "");
    EXPECT_EQ(rowOf(t.sim.snapshotOf("cleared"), 21, 38, 16), "");
    EXPECT_EQ(entry().line.callField, "");
    EXPECT_EQ(entry().line.numberField, "");
    EXPECT_EQ(entry().line.activeField, tavrix::Field::Call);
}

TEST(Sending, AutoCqStopsAtTheFirstLetterOfACallsign) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.keys("F10").snapshot("calling").after(12000).type("e");
    t.run();
    const long letterAt = 100 + 12000;
    const auto& writes = t.sim.portWrites();
    ASSERT_FALSE(writes.empty());
    EXPECT_LE(writes.back().timeMs - letterAt, 4 * unit + 10);
    EXPECT_EQ(writes.back().value, 0);
    EXPECT_EQ(entry().line.callField, "E");
    EXPECT_FALSE(entry().autoCqRunning);
    EXPECT_EQ(t.cell(59, 24).textColour(), 3);
    const std::string keyed = keyedText(t.sim, unit);
    EXPECT_EQ(keyed.substr(0, 20), "CQ TEST DL1ABC TEST|");  // called more than once
    EXPECT_GT(keyed.size(), 20u);
}

}  // namespace

namespace {

TEST(Sending, F2TwiceMovesTheSequenceOnAndAQueuedF2Differs) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.keys("F1").after(later).keys("F2").after(later).snapshot("once").keys("F2");
    t.run();
    EXPECT_EQ(entry().sequenceState,
              tavrix::SequenceState::ExchangeSentToCq);  // 1 after the CQ, then 7; from 2 it would
                                                         // go to 3
    // With both fields empty "#" is the number last logged: none yet.
    EXPECT_EQ(keyedText(t.sim, unit), "CQ TEST DL1ABC DL1ABC TEST|5NN|5NN|");
}

TEST(Sending, AMissingTextsLstIsReportedAndAltXEnds) {
    {
        TavrixRun t;
        std::filesystem::remove("Texts.lst");
        t.sim.snapshot("missing").type(" ").snapshot("memory");
        t.run();
        const auto& missing = t.sim.snapshotOf("missing");
        EXPECT_EQ(rowOf(missing, 5, 42, 31), "FILE \"Texts.lst\" IS NOT FOUND");
        EXPECT_EQ(rowOf(missing, 6, 42, 31), "(needed only for  CW sending)");
        EXPECT_EQ(rowOf(missing, 8, 42, 31), "        \"Alt+X\" to EXIT...");
        EXPECT_EQ(rowOf(t.sim.snapshotOf("memory"), 10, 28, 27), "  400 kB of free memory");
        EXPECT_TRUE(settings().messages[0].empty());
    }
    TavrixRun t;
    std::filesystem::remove("Texts.lst");
    t.sim.keys("Alt+X");
    t.run();
    EXPECT_EQ(t.exitCode, 0);
}

}  // namespace
