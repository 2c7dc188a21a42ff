// Following the radio on the virtual clock: the entry line's band and mode and the logged
// frequency follow the radio's readings, a band key tunes it, a radio that stops answering
// gives one notice and the band edges, and its keyer keys the messages.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/sim/sim_radio.h"
#include "tests/support/sim_keyer.h"
#include "tests/support/tavrix_run.h"

namespace {

using namespace test;

constexpr bool cw = true, phone = false;
const std::string silenceNotice = "The radio does not answer: the band edges are logged";

struct RigRun : TavrixRun {
    explicit RigRun(int loggingDowns = 0) {
        sim.setRadio(&radio);
        scriptToOperating(sim, loggingDowns);
    }
    // A contact typed and logged at the virtual time.
    void contactAt(long ms, const std::string& call) {
        sim.at(ms).type(call + " 1").keys("Ctrl+Enter");
    }
    // The start of each logged line: frequency and mode ("QSO:  7025 CW").
    std::vector<std::string> logged() const {
        std::vector<std::string> starts;
        for (const std::string& line : qsoLines(readFile("DL1ABC.LOG")))
            starts.push_back(line.substr(0, 13));
        return starts;
    }
    std::vector<long> tunedHz() const {
        std::vector<long> hz;
        for (const auto& t : radio.tunings()) hz.push_back(t.frequencyHz);
        return hz;
    }
    platform::SimRadio radio{sim};
};

TEST(Rig, BandAndModeFollowTheRadioOnTheEntryLineAndInTheLog) {
    RigRun t;
    t.radio.readingAt(0, 7025000, cw).readingAt(2000, 14200000, phone);
    t.sim.at(1000).snapshot("on 7");
    t.contactAt(1000, "ES1AA");
    t.sim.at(3000).snapshot("on 14");
    t.contactAt(3000, "LY2AA");
    t.run();
    EXPECT_EQ(t.sim.snapshotOf("on 7").text(4, 21, 6), "7   CW");
    EXPECT_EQ(t.sim.snapshotOf("on 14").text(4, 21, 6), "14  PH");
    EXPECT_EQ(t.logged(), (std::vector<std::string>{"QSO:  7025 CW", "QSO: 14200 PH"}));
    EXPECT_TRUE(t.sim.notices().empty());
}

TEST(Rig, ABandKeyTunesToTheBandsLastFrequencyElseItsStartInTheMode) {
    RigRun t;
    t.radio.readingAt(0, 7025000, cw).readingAt(3000, 14200000, phone);
    t.sim.at(1000).keys("Alt+B");  // 14: never used, its CW start
    t.contactAt(1500, "ES1AA");
    t.sim.at(4000).keys("Alt+V");  // 7: where the radio was
    t.contactAt(4500, "LY2AA");
    t.sim.at(5000).keys("Alt+B Alt+B");  // 14 where it was, then 21: its SSB start
    t.contactAt(5500, "OH2BH");
    t.run();
    EXPECT_EQ(t.tunedHz(), (std::vector<long>{14000000, 7025000, 14200000, 21150000}));
    EXPECT_EQ(t.logged(),
              (std::vector<std::string>{"QSO: 14000 CW", "QSO:  7025 PH", "QSO: 21150 PH"}));

    // A new run remembers no frequency of the last one.
    RigRun again;
    again.radio.readingAt(0, 14025000, cw);
    again.sim.at(1000).keys("Alt+V");
    again.run();
    EXPECT_EQ(again.tunedHz(), std::vector<long>{7000000});
}

TEST(Rig, ARadioThatStopsAnsweringGivesOneNoticeAndTheBandEdgeUntilItIsBack) {
    RigRun t;
    t.radio.readingAt(0, 14025000, cw).silentBetween(2000, 6000).readingAt(5000, 21030000, cw);
    t.contactAt(1000, "ES1AA");
    t.contactAt(3000, "LY2AA");
    t.contactAt(4000, "OH2BH");
    t.contactAt(7000, "DL2AA");
    t.run();
    EXPECT_EQ(t.logged(), (std::vector<std::string>{"QSO: 14025 CW", "QSO: 14000 CW",
                                                    "QSO: 14000 CW", "QSO: 21030 CW"}));
    EXPECT_EQ(t.sim.notices(), std::vector<std::string>{silenceNotice});

    // Each time it stops again, one notice more.
    RigRun twice;
    twice.radio.readingAt(0, 14025000, cw).silentBetween(1000, 2000).silentBetween(3000, 4000);
    twice.contactAt(5000, "ES1AA");
    twice.run();
    EXPECT_EQ(twice.sim.notices(), (std::vector<std::string>{silenceNotice, silenceNotice}));
}

TEST(Rig, ReadingsTheServiceCannotUseLeaveTheLastOneStanding) {
    RigRun t;
    t.radio.readingAt(0, 14025000, cw);
    const double unusable[] = {std::nan(""), std::numeric_limits<double>::infinity(), 0, -7e6,
                               2e12, 1e300};
    long ms = 1000;
    for (double hz : unusable) {
        t.radio.readingAt(ms, hz, phone);  // taken, the mode would change too
        t.contactAt(ms + 500, "ES1AA");
        ms += 1000;
    }
    // Usable, but on no band: the mode follows, the band stays and logs its edge.
    t.radio.readingAt(ms, 10100000, phone);
    t.contactAt(ms + 500, "LY2AA");
    t.run();
    std::vector<std::string> expected(std::size(unusable), "QSO: 14025 CW");
    expected.push_back("QSO: 14000 PH");
    EXPECT_EQ(t.logged(), expected);
    EXPECT_TRUE(t.sim.notices().empty());
}

TEST(Rig, TheRadiosKeyerKeysAMessage) {
    RigRun t;
    SimKeyer keyer(t.sim, 100);
    t.radio.readingAt(0, 7025000, cw);
    t.radio.setKeyer(&keyer);
    t.sim.keyThroughRadio();
    t.sim.at(1000).keys("F4").after(20000).keys("Esc");
    t.run();
    EXPECT_EQ(keyer.text(), "DE DL1ABC");
}

TEST(Rig, WritelogNeverUsesTheRadio) {
    RigRun t(1);
    t.radio.readingAt(0, 14025000, phone).silentBetween(500, 600);
    t.sim.type("\r05").type("LY2ABC 5").keys("Alt+B Ctrl+Enter");  // date kept, 12:05
    t.run();
    EXPECT_EQ(t.sim.radio(), nullptr);
    EXPECT_TRUE(t.radio.tunings().empty());
    EXPECT_TRUE(t.sim.notices().empty());
    EXPECT_EQ(t.logged(), std::vector<std::string>{"QSO:  7000 CW"});
}

}  // namespace
