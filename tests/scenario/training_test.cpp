// TRAINING: simulated stations answer on the speaker, and copying mistakes are listed.
#include <gtest/gtest.h>

#include "tests/support/morse_reader.h"
#include "tests/support/tavrix_run.h"

namespace {

using namespace test;
using tavrix::entry;
using tavrix::logBook;
using tavrix::settings;
using tavrix::training;

constexpr long later = 30000;

// TRAINING with one known station, so every caller is OH2BH.
void scriptToTraining(platform::SimBackend& sim) {
    TavrixRun::writeFile("STNS.LST", "OH2BH\r\n");
    scriptToOperating(sim, 2);
}

const char* header =
    "Contest: TAVRIX INTERNATIONAL CONTEST\r\n         DL1ABC mistakes list\r\n\r\n"
    "BAND MODE UT STATION SENT RCVD  Mistakes:\r\n\r\n";

TEST(Training, TheMistakesListHasItsHeaderOnceAndOnlyInTraining) {
    TavrixRun t;
    scriptToTraining(t.sim);
    t.run();
    EXPECT_EQ(TavrixRun::readFile("DL1ABC.ubn"), header);
    TavrixRun::appendFile("DL1ABC.ubn", "kept\r\n");
    t.restart();
    t.sim.type(" \r\r\r\r\r\r\r\r").after(100).type("\r").type("n");
    t.run();
    EXPECT_EQ(TavrixRun::readFile("DL1ABC.ubn"), std::string(header) + "kept\r\n");

    TavrixRun operating;
    scriptToOperating(operating.sim);
    operating.sim.type("OH2BH 5+");
    operating.run();
    EXPECT_FALSE(platform::fileExists("DL1ABC.ubn"));
}

// The script of a run contact up to the caller's exchange, the CQ sent `delay` ms later.
void scriptRunContact(platform::SimBackend& sim, long delay, const std::string& typed) {
    scriptToTraining(sim);
    sim.after(delay).keys("F1").after(later).type(typed).keys("Ins").after(later);
}

// The caller is drawn from the clock: the first CQ moment at which it answers the call
// and then sends its exchange (not a request for a repeat), and the number it sent.
std::pair<long, std::string> runTiming(const std::string& typed) {
    for (long delay = 0; delay < 500; delay += 10) {
        TavrixRun probe;
        scriptRunContact(probe.sim, delay, typed);
        probe.run();
        if (entry().sequenceState == tavrix::SequenceState::ExchangeReceived &&
            training().caller.callerCall == "OH2BH")
            return {delay, training().caller.callerNumber.str()};
    }
    ADD_FAILURE() << "no caller sent its exchange";
    return {0, ""};
}

TEST(Training, ARunContactWithTheCallerHeardRight) {
    auto [delay, number] = runTiming("OH2BH");
    TavrixRun t;
    scriptRunContact(t.sim, delay, "OH2BH");
    t.sim.type(number + "+").after(later);
    t.run();
    EXPECT_EQ(logBook().count(), 1);
    EXPECT_EQ(TavrixRun::readFile("DL1ABC.ubn"), header);  // nothing copied wrong
    EXPECT_EQ(training().caller.callerCall, "OH2BH");            // the next caller came at once
    const int pitch = training().caller.callerPitch;
    EXPECT_GE(pitch, 300);
    EXPECT_LE(pitch, 699);
    // The key port is silent while a caller sends: no key-down or PTT write falls inside
    // any of the caller's tones (those not at our sidetone's pitch).
    std::vector<std::pair<long, long>> callerTones;
    const auto& tones = t.sim.tones();
    for (size_t i = 0; i + 1 < tones.size(); ++i)
        if (tones[i].hz > 0 && tones[i].hz != 588) callerTones.emplace_back(tones[i].timeMs, tones[i + 1].timeMs);
    ASSERT_GT(callerTones.size(), 10u);  // the caller's call and exchange were heard
    for (const auto& w : t.sim.portWrites()) {
        if (w.value == 0) continue;
        for (const auto& [on, off] : callerTones)
            EXPECT_FALSE(w.timeMs >= on && w.timeMs < off)
                << "port write " << int(w.value) << " at " << w.timeMs << " during a caller's tone " << on << "-" << off;
    }
}

TEST(Training, ACallsignAndANumberCopiedWrongGiveTwoLinesNumberFirst) {
    auto [delay, number] = runTiming("OH2BX");
    TavrixRun t;
    scriptRunContact(t.sim, delay, "OH2BX");
    t.sim.type("999+").after(later);
    t.run();
    const std::string list = TavrixRun::readFile("DL1ABC.ubn");
    const std::string lines = list.substr(std::string(header).size());
    size_t second = lines.find("\r\n") + 2;
    EXPECT_EQ(lines.rfind("3.5 CW 12:0", 0), 0u) << lines;
    EXPECT_NE(lines.substr(0, second).find("OH2BX        001  999    OH2BH sent " + number + " "),
              std::string::npos) << lines;
    EXPECT_NE(lines.substr(second).find("   Station: OH2BH       \r\n"), std::string::npos) << lines;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines;
}

// Searching: the operator calls the CQ station with F4, it answers with the exchange (or
// QRZ?), our exchange follows with F2 and the station closes or asks again.
void scriptSearch(platform::SimBackend& sim, long delay) {
    scriptToTraining(sim);
    sim.after(delay).type("OH2BH").keys("F4").after(later);
}

TEST(Training, ASearchedContactAndItsClosingReplies) {
    bool sawQrz = false, sawClose = false, sawRepeat = false;
    for (long delay = 0; delay < 3000 && !(sawQrz && sawClose && sawRepeat); delay += 10) {
        TavrixRun probe;
        scriptSearch(probe.sim, delay);
        probe.run();
        if (entry().sequenceState == tavrix::SequenceState::ExchangeReceived)
            sawQrz = true;  // "QRZ? OH2BH"
        if (entry().sequenceState != tavrix::SequenceState::CqStationExchanged)
            continue;  // the station sent our call and its exchange
        TavrixRun t;
        scriptSearch(t.sim, delay);
        t.sim.type(" 5").keys("F2").after(later);  // F2: our exchange; the station answers at once
        t.run();
        if (entry().sequenceState == tavrix::SequenceState::Idle) {
            sawClose = true;
            EXPECT_TRUE(training().caller.callerCall.empty());  // closed: not compared at commit
        } else {
            sawRepeat = true;
            EXPECT_EQ(entry().sequenceState,
                      tavrix::SequenceState::CqStationExchanged);  // "?" or "NR ?"
        }
    }
    EXPECT_TRUE(sawQrz);
    EXPECT_TRUE(sawClose);
    EXPECT_TRUE(sawRepeat);
}

// A searched station answers with our call, the report and its number, cut at 18
// characters: a long own call leaves one character of the number. It sounds at its own
// pitch and speed, with the key port silent.
TEST(Training, AnAnswerIsCutAt18Characters) {
    TavrixRun::writeFile("STNS.LST", "OH2BH\r\n");
    for (long delay = 0; delay < 3000; delay += 10) {
        TavrixRun t;
        TavrixRun::writeFile("TAVRIX.INI", "ES1ABCDEFGHI\r\n21311\r\n100\r\nT1914000100\r\n");
        t.sim.type(" \ry\rJo\r\rStreet\r\r\r\r\r").keys("n").after(100);
        t.sim.after(delay).type("OH2BH").keys("F4").after(later);
        t.run();
        const tavrix::SimulatedCaller& caller = training().caller;
        // The station sent our call and its exchange, with a number from 100 to 199.
        if (entry().sequenceState != tavrix::SequenceState::CqStationExchanged || caller.callerNumberSent[0] != '1' ||
            caller.callerPitch == 588)
            continue;
        const long unitMs = 1200 / tavrix::wordsPerMinute(caller.callerStep);
        EXPECT_EQ(heardText(t.sim, unitMs * 7 / 10, caller.callerPitch), "ES1ABCDEFGHI 5NN 1");
        const auto& tones = t.sim.tones();
        long firstCallerTone = -1;
        for (const auto& tone : tones)
            if (tone.hz == caller.callerPitch && firstCallerTone < 0) firstCallerTone = tone.timeMs;
        ASSERT_GE(firstCallerTone, 0);
        for (const auto& w : t.sim.portWrites())
            EXPECT_TRUE(w.timeMs <= firstCallerTone) << "port write " << int(w.value) << " at " << w.timeMs;
        return;
    }
    FAIL() << "no station sent its exchange with a number from 100";
}

TEST(Training, ARepeatRequestSlowsTheCallerDown) {
    TavrixRun probe;
    scriptToTraining(probe.sim);
    probe.sim.keys("F1").after(later);
    probe.run();
    const int step = training().caller.callerStep;
    ASSERT_EQ(entry().sequenceState, tavrix::SequenceState::CallerCalled);
    TavrixRun t;
    scriptToTraining(t.sim);
    t.sim.keys("F1").after(later).keys("F6").after(later);  // F6: "CL?"
    t.run();
    EXPECT_EQ(training().caller.callerStep, std::min(step + 1, 22));
    EXPECT_EQ(entry().sequenceState, tavrix::SequenceState::CallerCalled);  // it sent its call again
}

TEST(Training, CallerSpeedKeysStopAtTheirLimits) {
    TavrixRun t;
    scriptToTraining(t.sim);
    for (int i = 0; i < 8; ++i) t.sim.keys("Ctrl+F10");
    t.run();
    EXPECT_EQ(settings().callerSpeedStep, 10);
}

}  // namespace
