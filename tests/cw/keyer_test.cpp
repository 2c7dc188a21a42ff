#include "logger/cw/keyer.h"

#include <gtest/gtest.h>

#include <functional>

#include "logger/app/tavrix.h"
#include "logger/cw/messages.h"
#include "logger/cw/morse.h"
#include "logger/state/contest_state.h"
#include "platform/sim/sim_backend.h"
#include "tests/support/international_morse.h"
#include "tests/support/morse_reader.h"
#include "tests/support/sim_test.h"
#include "tests/support/tavrix_run.h"

namespace tavrix {
namespace {

// DL1ABC on COM1, 30 WpM (step 10: units of 1200 / 30 = 40 ms), no PTT lead.
constexpr std::string_view thirtyWpm = "DL1ABC\r\n21111\r\n001\r\nT1910000100\r\n";

class Keyer : public test::SimTest {
protected:
    void SetUp() override { startWith(thirtyWpm); }
    // The settings read, the Morse table built and the keying port chosen as at start; the
    // port writes are counted from after the port's first idle byte.
    void startWith(std::string_view ini) {
        resetContestState();
        sim = platform::SimBackend();
        readSettings(ini);
        buildMorseTable();
        selectKeyingPort();
        first_ = sim.portWrites().size();
    }
    std::vector<std::pair<long, int>> writes() const {
        std::vector<std::pair<long, int>> out;
        for (size_t i = first_; i < sim.portWrites().size(); ++i)
            out.emplace_back(sim.portWrites()[i].timeMs, sim.portWrites()[i].value);
        return out;
    }
    size_t first_ = 0;
};

TEST_F(Keyer, TheCom1PortIsKeyedAndStartsIdle) {
    EXPECT_EQ(keying().port.address, 0x3FC);
    ASSERT_EQ(first_, 1u);
    EXPECT_EQ(sim.portWrites()[0].value, 0);
}

TEST_F(Keyer, ADotAndADashOnTheSerialPort) {
    sendMessage("E", false);
    // PTT, the element, its unit and the character gap, then idle.
    EXPECT_EQ(writes(), (std::vector<std::pair<long, int>>{{0, 2}, {0, 3}, {40, 2}, {160, 0}}));
    ASSERT_GE(sim.tones().size(), 2u);
    EXPECT_EQ(sim.tones()[0].hz, 588);
    EXPECT_EQ(sim.tones()[1].timeMs, 40);
    EXPECT_EQ(sim.now(), 40 + 40 + 80);
    sendMessage("T", false);
    ASSERT_EQ(writes().size(), 8u);
    EXPECT_EQ(writes()[5], (std::pair<long, int>{160, 3}));
    EXPECT_EQ(writes()[6], (std::pair<long, int>{160 + 120, 2}));
}

TEST_F(Keyer, CharactersWithoutPatternCostTwoUnitsAndOthersNothing) {
    auto keyedDown = [&] {
        int n = 0;
        for (const auto& w : writes()) n += w.second == 3;
        return n;
    };
    sendMessage("<", false);
    EXPECT_EQ(sim.now(), 80);
    sendMessage("e", false);
    EXPECT_EQ(sim.now(), 80);
    EXPECT_EQ(keyedDown(), 0);
    for (const auto& tone : sim.tones()) EXPECT_EQ(tone.hz, 0);
}

TEST_F(Keyer, TypedCharactersAndCallerCharacters) {
    keyTypedCharacter('A');
    EXPECT_EQ(writes(), (std::vector<std::pair<long, int>>{{0, 3}, {40, 2}, {80, 3}, {200, 2}}));
    EXPECT_EQ(sim.now(), 240 + 80);
    keyTypedCharacter(126);  // no pattern: only the gap
    EXPECT_EQ(sim.now(), 320 + 80);
    soundCallerCharacter('E', 700, 10);
    EXPECT_EQ(writes().size(), 4u);  // a caller never keys the port
    EXPECT_EQ(sim.tones().back().hz, 0);
    EXPECT_EQ(sim.tones()[sim.tones().size() - 2].hz, 700);
}

TEST_F(Keyer, SpeedSteps) {
    startWith("DL1ABC\r\n21111\r\n001\r\nT1901000100\r\n");
    changeSpeed(SpeedChange::Faster);
    EXPECT_EQ(settings().cwSpeedStep, 1);
    EXPECT_EQ(sim.screen().text(73, 22, 8), "48 WpM  ");
    startWith("DL1ABC\r\n21111\r\n001\r\nT1922000100\r\n");
    changeSpeed(SpeedChange::Slower);
    EXPECT_EQ(sim.screen().text(73, 22, 8), "6 WpM   ");
}

TEST_F(Keyer, TextsLstIsReadByPositionAndWrittenInFull) {
    test::TavrixRun::writeFile("Texts.lst", "no colon here\r\n   F2:    5NN #\r\nF3:TU\r\n");
    loadMessages();
    EXPECT_EQ(settings().messages[0], "");
    EXPECT_EQ(settings().messages[1], "5NN #");
    EXPECT_EQ(settings().messages[2], "TU");
    EXPECT_EQ(settings().messages[14], " 5NN #");
    test::TavrixRun::writeFile("Texts.lst", "no colon here\r\n   F2:    5NN #\r\nF3:TU\r\n\r\nF5:@\r\n"
                                            "\r\n\r\n\r\n\r\nF10:  CQ TEST $ TEST\r\n");
    loadMessages();
    saveMessages();
    EXPECT_EQ(test::TavrixRun::readFile("Texts.lst"),
              "F1:  \r\nF2:  5NN #\r\nF3:  TU\r\nF4:  \r\nF5:  @\r\nF6:  \r\nF7:  \r\nF8:  \r\n"
              "F9:  \r\nF10: CQ TEST $ TEST\r\n + : \r\n - : \r\n \\ : \r\n ~ : \r\nIns = F5 + F2\r\n" +
                  std::string(54, '_') + "\r\n\r\n$ = Own CallSign,  @ = Other station,  # = Sent Number\r\n" +
                  std::string(54, '_') + "\r\n");
    EXPECT_EQ(settings().messages[14], "@ 5NN #");
}

TEST_F(Keyer, MessagesExpandTheirMacros) {
    startWith("DL1ABC\r\n21111\r\n109\r\nTAN10025100\r\n");
    typeOnEntryLine("OH2BH");
    sendMessage("$ @ #", true);
    EXPECT_EQ(test::keyedText(sim, 40), "DL1ABC OH2BH ATN|");
    ASSERT_GE(writes().size(), 2u);
    EXPECT_EQ(writes().front().second, 2);  // PTT first, 25 ms before the first element
    EXPECT_EQ(writes()[1].first, 25);
    EXPECT_EQ(writes().back().second, 0);  // idle at the end
}

TEST_F(Keyer, NothingIsSentOutsideCwOrInWritelog) {
    startWith("DL1ABC\r\n22111\r\n001\r\nT1910000100\r\n");  // SSB
    sendMessage("TEST", true);
    EXPECT_TRUE(writes().empty());
    startWith("DL1ABC\r\n21211\r\n001\r\nT1910000100\r\n");  // WRITELOG
    sendMessage("TEST", true);
    sendMessage("", true);
    EXPECT_TRUE(writes().empty());
}

// At 22 WpM (units of 54.545 ms) every edge of a message falls at its exact time, to the
// microsecond: n units after the first key-down, 1200000 * n / 22 µs, without rounding to
// whole milliseconds on the way.
TEST_F(Keyer, EveryEdgeAt22WpmFallsAtItsExactMicrosecond) {
    startWith("DL1ABC\r\n21111\r\n001\r\nT1914000100\r\n");
    const std::string message = "CQ TEST 5NN 73";
    sendMessage(message, false);
    // The key-down and key-up times in units, and the idle line after the last character.
    std::vector<std::pair<long, int>> expected;
    long units = 0;
    for (char c : message) {
        if (c == ' ') {
            units += 2;  // the word gap: five units after the character's three
            continue;
        }
        for (char element : test::internationalMorse().at(c)) {
            expected.emplace_back(units, 3);
            units += element == '-' ? 3 : 1;
            expected.emplace_back(units, 2);
            units += 1;
        }
        units += 2;
    }
    expected.emplace_back(units, 0);
    std::vector<std::pair<long, int>> keyed;
    for (size_t i = first_ + 1; i < sim.portWrites().size(); ++i)  // after the PTT at 0
        keyed.emplace_back(sim.portWrites()[i].timeUs, sim.portWrites()[i].value);
    ASSERT_EQ(keyed.size(), expected.size());
    for (size_t i = 0; i < keyed.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "edge " << i << " at " << expected[i].first << " units");
        EXPECT_EQ(keyed[i].first, expected[i].first * 1200000 / 22);
        EXPECT_EQ(keyed[i].second, expected[i].second);
    }
}

// Every speed step keys 1200 / WpM ms units by the label, for the messages, the keyboard
// sender and the simulated callers: each mark and a hundred characters to the microsecond.
TEST_F(Keyer, TheKeyedSpeedIsTheLabel) {
    // The labels of steps 1..22 as the operator reads them.
    const int labels[] = {48, 46, 44, 42, 40, 38, 36, 34, 32, 30, 28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6};
    ASSERT_EQ(std::size(labels), static_cast<size_t>(speedStepCount));
    for (int step = 1; step <= speedStepCount; ++step) {
        const double unitUs = 1200000.0 / labels[step - 1];
        const long units = 100 * 4;  // "E": a mark, its gap and the two more of the character
        struct Path {
            const char* name;
            std::function<void()> send;
        };
        const Path paths[] = {
            {"message", [] { sendMessage(std::string(100, 'E'), false); }},
            {"keyboard sender",
             [] {
                 for (int i = 0; i < 100; ++i) keyTypedCharacter('E');
             }},
            {"caller",
             [step] {
                 for (int i = 0; i < 100; ++i) soundCallerCharacter('E', 600, step);
             }},
        };
        const std::string speed = (step < 10 ? "0" : "") + std::to_string(step);
        for (const Path& path : paths) {
            SCOPED_TRACE(::testing::Message() << path.name << " at step " << step);
            startWith("DL1ABC\r\n21111\r\n001\r\nT19" + speed + "000100\r\n");
            path.send();
            EXPECT_NEAR(static_cast<double>(sim.nowUs()), units * unitUs, 1.0);
            const auto& tones = sim.tones();
            ASSERT_GE(tones.size(), 2u);
            EXPECT_NEAR(static_cast<double>(tones[1].timeUs - tones[0].timeUs), unitUs, 1.0);
        }
    }
}

}  // namespace
}  // namespace tavrix
