// Keys typed ahead while a message goes out: behind a key that moves the entry line or logs
// they wait their turn, so they land in the field and the contact they were typed for;
// Ctrl+Enter and Alt+X take their turn too; a keyer that stays busy is named.
#include <gtest/gtest.h>

#include "tests/support/morse_reader.h"
#include "tests/support/sim_keyer.h"
#include "tests/support/tavrix_run.h"

namespace {

using namespace test;
using tavrix::entry;
using tavrix::logBook;

constexpr long unit = 54;  // 22 WpM
constexpr long first = 1000;   // the contact's first keys
constexpr long closing = 30000;  // long after every message

// The port is keying (PTT on, not idle) at the moment `timeMs`.
bool onAir(const platform::SimBackend& sim, long timeMs) {
    uint8_t lines = 0;
    for (const auto& w : sim.portWrites())
        if (w.timeMs <= timeMs) lines = w.value;
    return lines != 0;
}

// The other station's callsign, report and number in a QSO line.
std::string received(const std::string& qsoLine) { return qsoLine.substr(55, 21); }

struct Row {
    const char* name;
    const char* start;   // at `first`: the style, the callsign and the key that sends
    long aheadAt;        // ms after `first`, while that message goes out
    const char* ahead;   // the keys typed then
    const char* close;   // at `closing`, or nothing
    const char* logged;  // the first contact's callsign, report and number
    const char* keyed;
};

const Row rows[] = {
    {"VegaCqNumberAtTheStartOfMessage15", "Shift+Tab Alt+C H A 1 A A Enter", 100, "7", "Enter",
     "HA1AA         599 007", "HA1AA 5NN TT1|TU DL1ABC TEST|"},
    {"VegaCqNumberInTheMiddle", "Shift+Tab Alt+C H A 1 A A Enter", 3000, "7", "Enter",
     "HA1AA         599 007", "HA1AA 5NN TT1|TU DL1ABC TEST|"},
    {"VegaCqNumberNearTheEndOfMessage15", "Shift+Tab Alt+C H A 1 A A Enter", 5800, "7", "Enter",
     "HA1AA         599 007", "HA1AA 5NN TT1|TU DL1ABC TEST|"},
    {"VegaCqNumberAndEnterTypedAhead", "Shift+Tab Alt+C H A 1 A A Enter", 3000, "7 Enter", "",
     "HA1AA         599 007", "HA1AA 5NN TT1|TU DL1ABC TEST|"},
    {"VegaCqNextCallsignDuringTheTu", "Shift+Tab Alt+C H A 1 A A Enter 7 Enter", 1000,
     "O H 2 B H", "Enter", "HA1AA         599 007",
     "HA1AA 5NN TT1|TU DL1ABC TEST|OH2BH 5NN TT2|"},
    {"VegaSearchNumberDuringTheOwnCall", "Shift+Tab H A 1 A A Enter", 500, "7", "Enter",
     "HA1AA         599 007", "DE DL1ABC|5NN TT1|"},
    {"VegaSearchNumberAndEnterTypedAhead", "Shift+Tab H A 1 A A Enter", 1500, "7 Enter", "",
     "HA1AA         599 007", "DE DL1ABC|5NN TT1|"},
    {"LyraEnterAndNumberDuringF2", "S P 9 A B C F2", 200, "Enter 7 7", "+",
     "SP9ABC        599 077", "5NN TT1|TU DL1ABC TEST|"},
    {"LyraEnterAndNumberLateInF2", "S P 9 A B C F2", 2500, "Enter 7 7", "+",
     "SP9ABC        599 077", "5NN TT1|TU DL1ABC TEST|"},
    {"LyraEnterNumberAndPlusDuringF2", "S P 9 A B C F2", 200, "Enter 7 7 +", "",
     "SP9ABC        599 077", "5NN TT1|TU DL1ABC TEST|"},
    {"LyraPlusDuringIns", "S P 9 A B C Tab 7 7 Ins", 300, "+", "", "SP9ABC        599 077",
     "SP9ABC 5NN TT1 TU DL1ABC TEST|"},  // a queued message goes on under the same PTT
    {"NothingQueuedTheCallGoesInAtOnce", "F1", 500, "H A 1 A A", "Enter 7 Enter",
     "HA1AA         599 007", "CQ TEST DL1ABC DL1ABC TEST|"},
};

TEST(TypedAhead, LandInTheFieldAndTheContactTheyWereTypedFor) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TavrixRun t;
        scriptToOperating(t.sim);
        t.sim.at(first).keys(row.start).at(first + row.aheadAt).keys(row.ahead);
        if (*row.close) t.sim.at(closing).keys(row.close);
        t.run();
        EXPECT_TRUE(onAir(t.sim, first + row.aheadAt)) << "typed while the message went out";
        const auto lines = qsoLines(TavrixRun::readFile("DL1ABC.LOG"));
        EXPECT_EQ(lines.empty() ? "none logged" : received(lines[0]), row.logged);
        EXPECT_EQ(keyedText(t.sim, unit), row.keyed);
        EXPECT_TRUE(entry().pending.empty());
    }
}

TEST(TypedAhead, WithNothingWaitingACharacterShowsAtOnce) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.at(first).keys("F1").at(first + 500).type("HA1AA");
    t.sim.after(10).snapshot("during").keys("Home");
    t.run();
    EXPECT_TRUE(onAir(t.sim, first + 510));
    EXPECT_EQ(rowOf(t.sim.snapshotOf("during"), 21, 20, 12), "HA1AA");
}

TEST(TypedAhead, BehindAQueuedEnterACharacterWaitsUntilTheFieldMoved) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.at(first).keys("S P 9 A B C F2").at(first + 200).keys("Enter 7");
    t.sim.after(10).snapshot("during").keys("Home");
    t.run();
    EXPECT_EQ(rowOf(t.sim.snapshotOf("during"), 21, 20, 12), "SP9ABC");
    EXPECT_EQ(entry().line.callField, "SP9ABC");
    EXPECT_EQ(entry().line.numberField, "7");
}

TEST(TypedAhead, CtrlEnterDuringAMessageLogsAfterIt) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.at(first).keys("S P 9 A B C Tab 7 7 F3").at(first + 200).keys("Ctrl+Enter");
    t.run();
    EXPECT_TRUE(onAir(t.sim, first + 200));
    EXPECT_EQ(logBook().count(), 1);
    EXPECT_EQ(keyedText(t.sim, unit), "TU|");
}

TEST(TypedAhead, AltXDuringAMessageStopsItAndAsksToQuit) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.at(first).keys("F1").at(first + 500).keys("Enter Alt+X").after(10).keys("y");
    t.run();
    EXPECT_EQ(t.exitCode, 0);
    const auto& writes = t.sim.portWrites();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back().value, 0);
    EXPECT_LE(writes.back().timeMs - (first + 500), 4 * unit + 10);  // within the element
}

// A keyer that never stops keying: a paddle held, or a stuck WinKeyer.
struct StuckKeyer : SimKeyer {
    using SimKeyer::SimKeyer;
    bool busy() override { return true; }
};

TEST(TypedAhead, AKeyerStillBusyLongAfterItsMessageIsNamed) {
    TavrixRun t;
    StuckKeyer keyer(t.sim, 100);
    t.sim.setKeyer(&keyer);
    scriptToOperating(t.sim);
    t.sim.at(first).keys("F3").at(closing).keys("Esc");
    t.run();
    ASSERT_EQ(keyer.aborts.size(), 1u);
    EXPECT_EQ(t.sim.notices(),
              std::vector<std::string>{"The keyer on COM1 is still busy: the message is stopped"});
}

}  // namespace
