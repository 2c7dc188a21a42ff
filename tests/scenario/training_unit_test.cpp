// The simulated caller's replies and the mistakes list, driven directly.
#include <gtest/gtest.h>

#include "logger/cw/caller_morse.h"
#include "logger/cw/morse.h"
#include "logger/log/commit.h"
#include "logger/training/simulated_callers.h"
#include "tests/support/morse_reader.h"
#include "tests/support/sim_test.h"
#include "tests/support/tavrix_run.h"

namespace {

using namespace test;
using tavrix::entry;
using tavrix::settings;
using tavrix::training;

// Puts one caller in place by hand, so each test drives the reply or the mistakes check without
// scripting a contact through the keyboard.
class Caller : public test::SimTest {
protected:
    void SetUp() override {
        tavrix::buildMorseTable();
        settings().loggingMode = tavrix::LoggingMode::Training;
        training().caller.callerCall = "OH2BH";
        training().caller.callerCallLogged = "OH2BH";
        training().caller.callerNumber = "105";
        // The same number as it goes out in Morse, with T for the zero: 105 is the number meant,
        // 1T5 is what is heard.
        training().caller.callerNumberSent = "1T5";
        training().caller.callerPitch = 512;
        training().caller.callerStep = 12;
        settings().pttDelayMs = 0;
    }
};

TEST_F(Caller, AnswersAreCutAt18CharactersAndSoundAtItsPitchAndSpeed) {
    settings().ownCall = "ES1ABCDEFGHI";
    tavrix::ContactCycle cycle;
    for (uint32_t seed = 0; seed < 50; ++seed) {  // a draw that sends the exchange, not QRZ?
        training().randomSeed = seed;
        entry().sequenceState = tavrix::SequenceState::OwnCallSent;
        // Each seed starts with a fresh backend and the state set back, so tones of an earlier
        // draw that gave another reply cannot mix into the text read below.
        sim = platform::SimBackend();
        platform::installBackend(&sim);
        if (const auto reply = tavrix::callerActs(cycle)) tavrix::soundCallerReply(*reply);
        if (entry().sequenceState == tavrix::SequenceState::CqStationExchanged) break;
    }
    ASSERT_EQ(entry().sequenceState, tavrix::SequenceState::CqStationExchanged);
    // The call takes 12 characters, " 5NN " brings it to 17, and one digit of the number fills the
    // 18th. The pitch 512 is the one given in SetUp.
    EXPECT_EQ(heardText(sim, 32, 512), "ES1ABCDEFGHI 5NN 1");  // "...5NN 1T5" cut at 18
    EXPECT_TRUE(sim.portWrites().empty());
}

TEST_F(Caller, ANumberSentWithTForZeroAndLoggedAsHeardIsAMistake) {
    settings().ownCall = "DL1ABC";
    entry().hourText = "12";
    entry().minuteText = "05";
    entry().line.callField = "OH2BH";
    entry().line.numberField = "1T5";
    entry().sentText = "001";
    TavrixRun::writeFile("DL1ABC.ubn", "");
    tavrix::recordMistakes(tavrix::entryContact());
    // The logged number is compared with 105, not with the 1T5 that was sent, so copying the T
    // literally counts as wrong.
    EXPECT_EQ(TavrixRun::readFile("DL1ABC.ubn"), "3.5 CW 12:05 OH2BH        001  1T5    OH2BH sent 105 \r\n");
    entry().line.numberField = "105";
    // Emptied again, or the line from the first check would still be there and fail the last one.
    TavrixRun::writeFile("DL1ABC.ubn", "");
    tavrix::recordMistakes(tavrix::entryContact());
    EXPECT_EQ(TavrixRun::readFile("DL1ABC.ubn"), "");  // logged right: nothing
}

}  // namespace
