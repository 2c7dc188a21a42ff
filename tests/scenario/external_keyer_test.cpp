// CW through a keyer that does its own timing: what the keyer is handed (text, speed, PTT
// lead, the stop) while the sending sequence, the queue and the keyboard sender keep their
// meaning, and the logger's own lines and sidetone stay quiet.
#include <gtest/gtest.h>

#include "tests/support/sim_keyer.h"
#include "tests/support/tavrix_run.h"

namespace {

using namespace test;
using tavrix::entry;

struct KeyerRun : TavrixRun {
    explicit KeyerRun(long charMs = 100) : keyer(sim, charMs) {
        sim.setKeyer(&keyer);
        scriptToOperating(sim);
    }
    // Runs the script, then lets the program wait out the keyer: a key comes long after.
    void runToTheEnd() {
        sim.after(20000).keys("Esc");
        run();
    }
    // No tone sounded and no key-down written, from the start of the contact cycle on.
    void expectLinesAndSidetoneQuiet() const {
        for (const auto& tone : sim.tones()) EXPECT_EQ(tone.hz, 0) << "a tone at " << tone.timeMs;
        for (const auto& w : sim.portWrites())
            EXPECT_NE(w.value, 3) << "a key-down at " << w.timeMs;
    }
    SimKeyer keyer;
};

TEST(ExternalKeyer, AMessageGoesAsItsTextAtTheSpeedShownWithThePttLead) {
    KeyerRun t;
    t.sim.keys("F4");
    t.runToTheEnd();
    EXPECT_EQ(t.keyer.text(), "DE DL1ABC");
    for (const auto& h : t.keyer.handed) EXPECT_EQ(h.wpm, 22) << h.c;
    EXPECT_EQ(t.keyer.leads, std::vector<int>{25});
    EXPECT_TRUE(t.keyer.aborts.empty());
    t.expectLinesAndSidetoneQuiet();
}

TEST(ExternalKeyer, ASpeedMarkAndAFasterStepChangeTheKeyersSpeed) {
    KeyerRun t;
    TavrixRun::writeFile("Texts.lst",
                         "F1:  CQ\r\nF2:  5NN #\r\nF3:  TU\r\nF4:  DE $\r\nF5:  @\r\nF6:  CL?\r\n"
                         "F7:  NR?\r\nF8:  QSO B4\r\nF9:  DE +TU\r\n");
    t.sim.keys("F9").after(5000).keys("Alt+F10 F3");
    t.runToTheEnd();
    ASSERT_EQ(t.keyer.text(), "DE TUTU");
    const int expected[] = {22, 22, 22, 30, 30, 24, 24};  // the blank at the set speed
    for (size_t i = 0; i < t.keyer.handed.size(); ++i)
        EXPECT_EQ(t.keyer.handed[i].wpm, expected[i]) << i;
}

TEST(ExternalKeyer, TheQueueWaitsUntilTheKeyerIsNoLongerBusy) {
    KeyerRun t(2000);  // far slower than the speed shown
    t.sim.keys("F3").after(200).keys("F6");
    t.runToTheEnd();
    ASSERT_EQ(t.keyer.text(), "TUCL?");
    const long uDone = t.keyer.handed[1].doneMs;
    EXPECT_GE(t.keyer.handed[2].timeMs, uDone);           // F6 only once F3 is keyed out
    EXPECT_LE(t.keyer.handed[2].timeMs, uDone + 3 * 55);  // and then at once: the leading gap
    EXPECT_TRUE(entry().pending.empty());
}

TEST(ExternalKeyer, EscClearsTheKeyerAtOnceAndTheNextMessageGoesOut) {
    KeyerRun t;
    t.sim.keys("F1").after(1000).keys("F2 Esc").after(5000).keys("F3");
    t.runToTheEnd();
    const long escAt = 100 + 1000;
    ASSERT_EQ(t.keyer.aborts.size(), 1u);
    EXPECT_GE(t.keyer.aborts[0], escAt);
    EXPECT_LE(t.keyer.aborts[0], escAt + 4 * 55);  // within the element in progress
    const std::string text = t.keyer.text();
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "TU");  // the next message, whole
    const std::string stopped = text.substr(0, text.size() - 2);
    EXPECT_EQ(std::string("CQ TEST DL1ABC").substr(0, stopped.size()), stopped);
    EXPECT_EQ(text.find("5NN"), std::string::npos);  // the queued F2 never went out
    for (const auto& h : t.keyer.handed) {
        if (h.c != 'T' && h.c != 'U') {
            EXPECT_LT(h.timeMs, t.keyer.aborts[0]);
        }
    }
}

TEST(ExternalKeyer, AKeyerThatStaysBusyDoesNotHoldTheLogger) {
    KeyerRun t(1000000000);  // never done
    t.sim.keys("Alt+K").after(300).type("\\").after(60000).keys("Esc").after(300).keys("F3");
    t.runToTheEnd();
    // The keyboard sender's "?" (keys not looked at meanwhile) is given up after its
    // patience and stopped; the sender closes and F3 goes out.
    ASSERT_FALSE(t.keyer.aborts.empty());
    EXPECT_LE(t.keyer.aborts[0], 100 + 300 + 15000);
    EXPECT_EQ(t.keyer.text().substr(t.keyer.text().size() - 2), "TU");
}

TEST(ExternalKeyer, TheKeyboardSenderHandsEachCharacterOverAsItIsTyped) {
    KeyerRun t;
    t.sim.keys("Alt+K");
    const std::string typed = "TU 5NN";
    for (char c : typed) t.sim.after(300).type(std::string(1, c));
    t.sim.after(300).keys("Esc");
    t.runToTheEnd();
    ASSERT_EQ(t.keyer.text(), typed);
    for (size_t i = 1; i < typed.size(); ++i)
        EXPECT_NEAR(static_cast<double>(t.keyer.handed[i].timeMs - t.keyer.handed[i - 1].timeMs),
                    300, 15)
            << i;
    t.expectLinesAndSidetoneQuiet();
}

}  // namespace
