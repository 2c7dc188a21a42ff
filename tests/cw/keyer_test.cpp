#include "logger/cw/keyer.h"

#include <gtest/gtest.h>

#include "logger/cw/messages.h"
#include "logger/cw/morse.h"
#include "logger/state/contest_state.h"
#include "platform/sim/sim_backend.h"
#include "tests/support/morse_reader.h"
#include "tests/support/tavrix_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/sim_test.h"

namespace tavrix {
namespace {

class Keyer : public test::SimTest {
protected:
    void SetUp() override {
        buildMorseTable();
        keying().port = {0x3FC, 0, 2, 3};
        settings().cwSpeedStep = 10;  // 30 WpM: units of 1200 / 30 = 40 ms
        entry().messageStep = 10;
        entry().stopSending = false;
    }
    std::vector<std::pair<long, int>> writes() const {
        std::vector<std::pair<long, int>> out;
        for (const auto& w : sim.portWrites()) out.emplace_back(w.timeMs, w.value);
        return out;
    }
};

TEST_F(Keyer, ADotAndADashOnTheSerialPort) {
    keyMessageCharacter('E', false);
    EXPECT_EQ(writes(), (std::vector<std::pair<long, int>>{{0, 3}, {40, 2}}));
    ASSERT_EQ(sim.tones().size(), 2u);
    EXPECT_EQ(sim.tones()[0].hz, 588);
    EXPECT_EQ(sim.tones()[1].timeMs, 40);
    EXPECT_EQ(sim.now(), 40 + 40 + 80);  // the element, its unit, the character gap
    keyMessageCharacter('T', false);
    EXPECT_EQ(writes().back(), (std::pair<long, int>{160 + 120, 2}));
}

TEST_F(Keyer, CharactersWithoutPatternCostTwoUnitsAndOthersNothing) {
    keyMessageCharacter('@', false);
    EXPECT_EQ(sim.now(), 80);
    keyMessageCharacter('e', false);
    EXPECT_EQ(sim.now(), 80);
    EXPECT_TRUE(sim.portWrites().empty());
    settings().sidetoneOn = false;
    keyMessageCharacter('E', false);
    for (const auto& tone : sim.tones()) EXPECT_EQ(tone.hz, 0);  // only the stops, no tone
    EXPECT_EQ(sim.portWrites().size(), 2u);
}

TEST_F(Keyer, TypedCharactersAndCallerCharacters) {
    keyTypedCharacter('A');
    EXPECT_EQ(writes(), (std::vector<std::pair<long, int>>{{0, 3}, {40, 2}, {80, 3}, {200, 2}}));
    EXPECT_EQ(sim.now(), 240 + 80);
    keyTypedCharacter(126);  // no pattern: only the gap
    EXPECT_EQ(sim.now(), 320 + 80);
    soundCallerCharacter('E', 700, 10);
    EXPECT_EQ(sim.portWrites().size(), 4u);  // a caller never keys the port
    EXPECT_EQ(sim.tones().back().hz, 0);
    EXPECT_EQ(sim.tones()[sim.tones().size() - 2].hz, 700);
}

TEST_F(Keyer, SpeedSteps) {
    settings().cwSpeedStep = 1;
    changeSpeed(SpeedChange::Faster);
    EXPECT_EQ(settings().cwSpeedStep, 1);
    EXPECT_EQ(sim.screen().text(73, 22, 8), "48 WpM  ");
    settings().cwSpeedStep = 22;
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
    settings().messages[4] = "@";
    settings().messages[9] = "CQ TEST $ TEST";
    saveMessages();
    EXPECT_EQ(test::TavrixRun::readFile("Texts.lst"),
              "F1:  \r\nF2:  5NN #\r\nF3:  TU\r\nF4:  \r\nF5:  @\r\nF6:  \r\nF7:  \r\nF8:  \r\n"
              "F9:  \r\nF10: CQ TEST $ TEST\r\n + : \r\n - : \r\n \\ : \r\n ~ : \r\nIns = F5 + F2\r\n" +
                  std::string(54, '_') + "\r\n\r\n$ = Own CallSign,  @ = Other station,  # = Sent Number\r\n" +
                  std::string(54, '_') + "\r\n");
    EXPECT_EQ(settings().messages[14], "@ 5NN #");
}

TEST_F(Keyer, MessagesExpandTheirMacros) {
    settings().ownCall = "DL1ABC";
    entry().sentText = "109";
    entry().line.callField = "OH2BH";
    settings().sendZeroAs = 'T';
    settings().sendOneAs = 'A';
    settings().sendNineAs = 'N';
    sendMessage("$ @ #", true);
    EXPECT_EQ(test::keyedText(sim, 40), "DL1ABC OH2BH ATN|");
    EXPECT_EQ(sim.portWrites().front().value, 2);  // PTT first, 25 ms before the first element
    EXPECT_EQ(sim.portWrites()[1].timeMs, 25);
    EXPECT_EQ(sim.portWrites().back().value, 0);   // idle at the end
}

TEST_F(Keyer, AfterTheContactTheMacrosTakeTheLoggedOne) {
    entry().committedCall = "ES1ABC";
    entry().committedSentText = "007";
    entry().sentText = "008";
    settings().sendZeroAs = '0';
    sendMessage("TU @ #", true);
    EXPECT_EQ(test::keyedText(sim, 40), "TU ES1ABC 007|");
}

TEST_F(Keyer, SpeedMarksAndHalfBaud) {
    settings().ownCall = "E";
    settings().halfBaud = true;
    sendMessage("T+E T $", true);
    // T at step 10 (30 WpM, 40 ms units), E four steps faster (step 6, 38 WpM: 31.6 ms), then
    // T at the half-baud step (step 7, 36 WpM: 33.3 ms), the own call at the set step again.
    std::vector<long> keyDown;
    const auto& w = sim.portWrites();
    for (size_t i = 1; i + 1 < w.size(); ++i)
        if (w[i].value == 3) keyDown.push_back(w[i + 1].timeMs - w[i].timeMs);
    ASSERT_EQ(keyDown.size(), 4u);
    EXPECT_EQ(keyDown[0], 3 * 40);
    EXPECT_NEAR(static_cast<double>(keyDown[1]), 31.6, 1.0);  // a unit at 38 WpM
    EXPECT_EQ(keyDown[2], 100);
    EXPECT_EQ(keyDown[3], 40);
}

TEST_F(Keyer, NothingIsSentOutsideCwOrInWritelog) {
    entry().mode = Mode::Ssb;
    sendMessage("TEST", true);
    entry().mode = Mode::Cw;
    settings().loggingMode = LoggingMode::Writelog;
    sendMessage("TEST", true);
    sendMessage("", true);
    EXPECT_TRUE(sim.portWrites().empty());
}

}  // namespace
}  // namespace tavrix
