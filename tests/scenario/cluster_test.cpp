// The DX cluster node on the operating screen, on the virtual clock: its spots on the band
// map in the check area (in order, the radio's mark between them, worked calls in the
// worked colour, new multipliers and the home area marked), the map giving way to the
// partial list while a callsign is typed, Ctrl+G going to a spot, Alt+P spotting a station,
// Alt+G showing the node's lines and sending a command, and the node gone and back.
#include <gtest/gtest.h>

#include "logger/cluster/cluster.h"
#include "platform/sim/sim_cluster.h"
#include "platform/sim/sim_radio.h"
#include "tests/support/tavrix_run.h"

namespace {

using namespace test;

constexpr int ctrlG = 7;
constexpr int checkText = 7, workedText = 12;  // the first colour scheme's

struct ClusterRun : TavrixRun {
    explicit ClusterRun(bool withRadio = true, const std::string& settingsFile = "cluster = node.example:7300\n") {
        writeFile("tavrix.conf", settingsFile);
        sim.setCluster(&node);
        if (withRadio) sim.setRadio(&radio);
    }
    // The node's spot of the station at the virtual time.
    void spotAt(long ms, const std::string& khz, const std::string& call, const std::string& comment = "") {
        node.lineAt(ms, "DX de K1ABC:    " + khz + "  " + call + "   " + comment + "   1200Z");
    }
    std::vector<std::string> mapRows(const std::string& snapshot, int rows = 6) const {
        std::vector<std::string> shown;
        for (int r = 2; r < 2 + rows; ++r) shown.push_back(rowOf(sim.snapshotOf(snapshot), r, 55, 26));
        while (!shown.empty() && shown.back().empty()) shown.pop_back();
        return shown;
    }
    std::vector<long> tunedHz() const {
        std::vector<long> hz;
        for (const auto& t : radio.tunings()) hz.push_back(t.frequencyHz);
        return hz;
    }
    std::vector<std::string> sentLines() const {
        std::vector<std::string> lines;
        for (const auto& s : node.sent()) lines.push_back(s.line);
        return lines;
    }
    std::vector<std::string> logged() const { return qsoLines(readFile("DL1ABC.LOG")); }

    platform::SimCluster node{sim};
    platform::SimRadio radio{sim};
};

using Rows = std::vector<std::string>;

// Keys after the start-up: the radio has been read by then.
constexpr long ready = 1000;

TEST(Cluster, TheBandMapShowsTheBandsSpotsInOrderWithTheRadiosMarkAndTheirMarks) {
    ClusterRun t;
    t.radio.readingAt(0, 14030000, true);
    scriptToOperating(t.sim);
    t.sim.at(ready).type("LY2AA 1").keys("Ctrl+Enter");  // worked on 14 CW
    t.spotAt(ready + 500, "14040.0", "OH2BH");
    t.spotAt(ready + 500, "14025.0", "LY2AA");
    t.spotAt(ready + 500, "14010.0", "ES1AA");
    t.spotAt(ready + 500, "14205.0", "DL1XX");         // phone: not on the CW map
    t.spotAt(ready + 500, "14035.0", "DL2XX", "SSB");  // phone by its comment
    t.spotAt(ready + 500, "7010.0", "W1AW");           // another band
    t.spotAt(ready + 500, "10111.0", "DL3XX");         // outside every band
    t.sim.at(ready + 1000).snapshot("map").type("OH2XX 2").keys("Ctrl+Enter");
    t.run();
    EXPECT_EQ(t.mapRows("map"), (Rows{"14010.0 ES1AA        MH", "14025.0 LY2AA         H",
                                     "14030.0 -----------------", "14040.0 OH2BH        M"}));
    const auto& map = t.sim.snapshotOf("map");
    EXPECT_EQ(map.cell(63, 2).textColour(), checkText);
    EXPECT_EQ(map.cell(63, 3).textColour(), workedText);  // LY2AA: worked here
    EXPECT_EQ(map.cell(63, 5).textColour(), checkText);
    EXPECT_NE(map.cell(63, 4).attr, map.cell(63, 2).attr);  // the mark stands out
    const auto lines = t.logged();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(0, 13), "QSO: 14030 CW");
    EXPECT_EQ(lines[1].substr(55, 6), "OH2XX ");
}

// More spots than rows: the rows around the radio's mark; the same map drawn into another
// screen's rectangle, as a panel beside the operating screen would show it.
TEST(Cluster, AFullBandMapShowsTheSpotsAroundTheMarkInAnyRectangle) {
    ClusterRun t;
    t.radio.readingAt(0, 14030000, true);
    scriptToOperating(t.sim);
    for (int k = 1; k <= 20; ++k) t.spotAt(500, std::to_string(14000 + k) + ".0", "K" + std::to_string(k) + "AA");
    t.sim.at(ready).snapshot("map").type("LY2AA 1").keys("Ctrl+Enter");
    t.run();
    const auto& map = t.sim.snapshotOf("map");
    EXPECT_EQ(rowOf(map, 2, 55, 26), "14005.0 K5AA         M");
    EXPECT_EQ(rowOf(map, 17, 55, 26), "14020.0 K20AA        M");
    EXPECT_EQ(rowOf(map, 18, 55, 26), "14030.0 -----------------");
    EXPECT_EQ(rowOf(map, 19, 55, 26), "");  // the footer stays the dupe's and needed-on's

    platform::installBackend(&t.sim);
    platform::TextScreen panel;
    tavrix::drawBandMap(panel, {1, 1, 24, 10});
    platform::installBackend(nullptr);
    EXPECT_EQ(rowOf(panel, 1, 1, 24), "14012.0 K12AA        M");
    EXPECT_EQ(rowOf(panel, 9, 1, 24), "14020.0 K20AA        M");
    EXPECT_EQ(rowOf(panel, 10, 1, 24), "14030.0 ---------------");
    EXPECT_EQ(rowOf(panel, 11, 1, 24), "");
    EXPECT_EQ(rowOf(panel, 1, 25, 56), "");
}

// A window of 104 columns or more: the map stands on the panel beside the screen all the
// time, and the check area is the partial list's while a callsign is typed.
TEST(Cluster, AWideWindowKeepsTheMapBesideTheScreen) {
    ClusterRun t;
    t.sim.setSideWidth(110);
    t.radio.readingAt(0, 14030000, true);
    scriptToOperating(t.sim);
    t.spotAt(ready, "14040.0", "OH2BH");
    t.spotAt(ready, "14010.0", "ES1AA");
    t.sim.at(ready + 500).type("OH2").snapshot("typing").type("BH 1").keys("Ctrl+Enter");
    t.run();
    platform::TextScreen* side = t.sim.sidePanel();
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(rowOf(*side, 1, 1, 24), "14010.0 ES1AA        MH");
    EXPECT_EQ(rowOf(*side, 2, 1, 24), "14030.0 ---------------");
    EXPECT_EQ(rowOf(*side, 3, 1, 24), "14040.0 OH2BH");  // worked now: no longer a new multiplier
    EXPECT_EQ(t.mapRows("typing"), Rows{});  // the check area is not the map's
    const auto lines = t.logged();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 13), "QSO: 14030 CW");
    EXPECT_EQ(lines[0].substr(55, 6), "OH2BH ");
}

TEST(Cluster, ASpotOfTheSameCallReplacesTheOlderAndSpotsAgeOutAlsoOverMidnight) {
    for (const platform::TimeOfDay start : {platform::TimeOfDay{12, 0, 0, 0}, platform::TimeOfDay{23, 59, 0, 0}}) {
        SCOPED_TRACE(start.hour);
        ClusterRun t(true, "cluster = node.example:7300\nspot-minutes = 2\n");
        t.sim.setStartTime({2026, 5, 16}, start);
        t.radio.readingAt(0, 14030000, true);
        scriptToOperating(t.sim);
        t.spotAt(500, "14040.0", "OH2BH");
        t.spotAt(500, "14010.0", "ES1AA");
        t.spotAt(61000, "14040.5", "OH2BH");  // moved a little: the one spot, newer
        t.sim.at(62000).snapshot("replaced").keys("Esc");
        t.sim.at(125000).snapshot("one gone").keys("Esc");  // ES1AA is two minutes old
        t.sim.at(185000).snapshot("all gone").keys("Esc");
        t.sim.at(186000).type("LY2AA 1").keys("Ctrl+Enter");
        t.run();
        EXPECT_EQ(t.mapRows("replaced"),
                  (Rows{"14010.0 ES1AA        MH", "14030.0 -----------------", "14040.5 OH2BH        M"}));
        EXPECT_EQ(t.mapRows("one gone"), (Rows{"14030.0 -----------------", "14040.5 OH2BH        M"}));
        EXPECT_EQ(t.mapRows("all gone"), (Rows{"14030.0 -----------------"}));
        ASSERT_EQ(t.logged().size(), 1u);
        EXPECT_EQ(t.logged()[0].substr(0, 13), "QSO: 14030 CW");
    }
}

TEST(Cluster, TheMapGivesWayToThePartialListWhileACallsignIsTypedAndComesBack) {
    ClusterRun t;
    t.radio.readingAt(0, 14030000, true);
    scriptToOperating(t.sim);
    t.sim.at(ready).type("OH2XX 1").keys("Ctrl+Enter");
    t.spotAt(ready + 500, "14040.0", "OH2BH");
    t.sim.at(ready + 1000).type("OH").snapshot("typing");
    t.sim.at(ready + 1500).type("\b\b").snapshot("emptied");
    t.sim.at(ready + 2000).type("LY2AA 5").keys("Ctrl+Enter").snapshot("after");  // as ever
    t.run();
    EXPECT_EQ(t.mapRows("typing"), Rows{"OH2XX"});
    // OH2XX worked the OH multiplier: OH2BH is no new one.
    EXPECT_EQ(t.mapRows("emptied"), (Rows{"14030.0 -----------------", "14040.0 OH2BH"}));
    EXPECT_EQ(t.mapRows("after"), (Rows{"14030.0 -----------------", "14040.0 OH2BH"}));
    const auto lines = t.logged();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(0, 13), "QSO: 14030 CW");
    EXPECT_EQ(lines[1].substr(55, 6), "LY2AA ");
}

TEST(Cluster, CtrlGTunesTheRadioToTheNearestSpotThenTheNextOneAndTheCallsignComesOver) {
    ClusterRun t;
    t.radio.readingAt(0, 14030000, true);
    scriptToOperating(t.sim);
    t.sim.at(ready).type("LY2AA 1").keys("Ctrl+Enter");
    t.spotAt(ready + 500, "14040.0", "OH2BH");
    t.spotAt(ready + 500, "14025.0", "LY2AA");
    t.spotAt(ready + 500, "14010.0", "ES1AA");
    t.sim.at(ready + 1000).key(ctrlG).snapshot("nearest");  // LY2AA, 5 kHz down: a dupe
    t.sim.at(ready + 1500).key(ctrlG).snapshot("next");     // on down: ES1AA
    t.sim.at(ready + 2000).type(" 7").keys("Ctrl+Enter");
    t.sim.at(ready + 2500).type("OH2XX 8").keys("Ctrl+Enter");  // the next contact, typed
    t.run();
    EXPECT_EQ(t.tunedHz(), (std::vector<long>{14025000, 14010000}));
    EXPECT_EQ(t.sim.snapshotOf("nearest").text(20, 21, 12), "LY2AA       ");
    EXPECT_EQ(t.sim.snapshotOf("nearest").text(44, 21, 6), " DUPE ");
    EXPECT_EQ(t.sim.snapshotOf("next").text(20, 21, 12), "ES1AA       ");
    EXPECT_NE(t.sim.snapshotOf("next").text(44, 21, 6), " DUPE ");
    const auto lines = t.logged();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].substr(0, 13), "QSO: 14010 CW");
    EXPECT_EQ(lines[1].substr(55, 6), "ES1AA ");
    EXPECT_EQ(lines[2].substr(0, 13), "QSO: 14010 CW");
    EXPECT_EQ(lines[2].substr(55, 6), "OH2XX ");
}

TEST(Cluster, CtrlGAtTheBandMapsEndTurnsBack) {
    ClusterRun t;
    t.radio.readingAt(0, 14030000, true);
    scriptToOperating(t.sim);
    t.spotAt(500, "14040.0", "OH2BH");
    t.spotAt(500, "14045.0", "ES1AA");
    t.spotAt(500, "14018.0", "LY2AA");
    for (int i = 0; i < 4; ++i) t.sim.at(ready + 100 * i).key(ctrlG);
    t.sim.at(ready + 1000).type(" 1").keys("Ctrl+Enter");
    t.run();
    EXPECT_EQ(t.tunedHz(), (std::vector<long>{14040000, 14045000, 14040000, 14018000}));
    ASSERT_EQ(t.logged().size(), 1u);
    EXPECT_EQ(t.logged()[0].substr(0, 13), "QSO: 14018 CW");
    EXPECT_EQ(t.logged()[0].substr(55, 6), "LY2AA ");
}

TEST(Cluster, CtrlGWithoutARadioBringsTheCallsignAndTellsTheFrequency) {
    for (const bool logIt : {false, true}) {
        ClusterRun t(false);
        scriptToOperating(t.sim);
        t.spotAt(500, "3525.0", "OH2BH");
        t.spotAt(500, "3515.0", "ES1AA");
        t.sim.at(ready).key(ctrlG);  // from the band's start: ES1AA
        if (logIt) t.sim.at(ready + 500).type(" 7").keys("Ctrl+Enter");
        t.run();
        if (!logIt) {
            EXPECT_EQ(t.sim.screen().text(20, 21, 12), "ES1AA       ");
            EXPECT_EQ(t.row(21, 55, 26), " ES1AA 3515.0 kHz");
            continue;
        }
        const auto lines = t.logged();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].substr(0, 13), "QSO:  3500 CW");
        EXPECT_EQ(lines[0].substr(55, 6), "ES1AA ");
    }
}

TEST(Cluster, AltPSpotsTheTypedOrLastCallsignOnTheRadiosFrequency) {
    ClusterRun t;
    t.radio.readingAt(0, 14030000, true);
    scriptToOperating(t.sim);
    t.sim.at(ready).type("LY2AA 1").keys("Ctrl+Enter");
    t.sim.at(ready + 500).type("OH2BH").keys("Alt+P");
    t.sim.at(ready + 600).keys("Esc Alt+P");  // no callsign typed: the last contact's
    t.sim.at(ready + 700).type("OH2XX 2").keys("Ctrl+Enter");
    t.run();
    EXPECT_EQ(t.sentLines(), (Rows{"DX 14030.0 OH2BH", "DX 14030.0 LY2AA"}));
    EXPECT_EQ(t.node.settings().login, "DL1ABC");  // the own callsign when none is set
    EXPECT_EQ(t.node.settings().address, "node.example:7300");
    ASSERT_EQ(t.logged().size(), 2u);
    EXPECT_EQ(t.logged()[1].substr(55, 6), "OH2XX ");

    ClusterRun noRadio(false);
    scriptToOperating(noRadio.sim);
    noRadio.sim.at(ready).type("OH2BH").keys("Alt+P");
    noRadio.run();
    EXPECT_TRUE(noRadio.sentLines().empty());
    EXPECT_EQ(noRadio.row(21, 55, 26), " No radio: no frequency");
}

TEST(Cluster, AltGShowsTheNodesLinesAndSendsATypedCommandEscClosesIt) {
    ClusterRun t(true, "cluster = node.example:7300\ncluster-login = DL1ABC-2\ncluster-command = set/skimmer\n");
    t.radio.readingAt(0, 14030000, true);
    scriptToOperating(t.sim);
    t.sim.at(ready).type("LY2AA 1").keys("Ctrl+Enter");
    t.node.lineAt(ready + 100, "Hello DL1ABC-2, this is NODE");
    t.node.lineAt(ready + 100, "WWV de VE7CC <18>:   SFI=70, A=5, K=1");
    t.spotAt(ready + 100, "14040.0", "OH2BH");
    t.sim.at(ready + 200).snapshot("before");
    t.sim.at(ready + 500).keys("Alt+G").snapshot("window");
    t.node.lineAt(ready + 700, "To ALL de DL2ZZ: QRV");  // comes while the window is open
    t.sim.at(ready + 1000).type("sh/dx").snapshot("typed");
    t.sim.at(ready + 1100).keys("Enter Esc").snapshot("closed");
    t.sim.at(ready + 1200).type("OH2XX 2").keys("Ctrl+Enter");
    t.run();
    const auto& window = t.sim.snapshotOf("window");
    EXPECT_EQ(rowOf(window, 14, 3, 51), "Hello DL1ABC-2, this is NODE");
    EXPECT_EQ(rowOf(window, 15, 3, 51), "WWV de VE7CC <18>:   SFI=70, A=5, K=1");
    EXPECT_EQ(rowOf(window, 16, 3, 51).substr(0, 25), "DX de K1ABC:    14040.0  ");
    EXPECT_EQ(rowOf(window, 20, 3, 51), ">");
    EXPECT_EQ(rowOf(t.sim.snapshotOf("typed"), 17, 3, 51), "To ALL de DL2ZZ: QRV");
    EXPECT_EQ(rowOf(t.sim.snapshotOf("typed"), 20, 3, 51), "> sh/dx");
    EXPECT_EQ(t.sentLines(), Rows{"sh/dx"});
    EXPECT_EQ(t.node.settings().login, "DL1ABC-2");
    EXPECT_EQ(t.node.settings().commands, Rows{"set/skimmer"});
    for (int r = 14; r <= 20; ++r)
        EXPECT_EQ(rowOf(t.sim.snapshotOf("closed"), r, 1, 54), rowOf(t.sim.snapshotOf("before"), r, 1, 54));
    ASSERT_EQ(t.logged().size(), 2u);
    EXPECT_EQ(t.logged()[1].substr(55, 6), "OH2XX ");
}

TEST(Cluster, TheNodeGoneAndBackIsToldOnceEach) {
    ClusterRun t(false);
    scriptToOperating(t.sim);
    t.node.goneBetween(ready + 1000, ready + 3000);
    t.spotAt(ready + 2000, "3525.0", "OH2BH");  // sent while gone: never comes
    t.spotAt(ready + 4000, "3515.0", "ES1AA");
    t.sim.at(ready + 5000).snapshot("back").type("LY2AA 1").keys("Ctrl+Enter");
    t.run();
    EXPECT_EQ(t.sim.notices(), (Rows{"The cluster node node.example:7300 does not answer",
                                    "The cluster node node.example:7300 is back"}));
    EXPECT_EQ(t.mapRows("back"), (Rows{" 3500.0 -----------------", " 3515.0 ES1AA        MH"}));
    ASSERT_EQ(t.logged().size(), 1u);
    EXPECT_EQ(t.logged()[0].substr(55, 6), "LY2AA ");
}

TEST(Cluster, BadLinesOfTheNodeNeverReachTheMapOrTheLog) {
    ClusterRun t;
    t.radio.readingAt(0, 14030000, true);
    scriptToOperating(t.sim);
    std::string binary;
    for (int i = 1; i < 256; ++i) binary += static_cast<char>(i);
    t.node.lineAt(ready, binary);
    t.node.lineAt(ready, std::string(4096, 'D'));
    t.node.lineAt(ready, "DX de K1ABC: 14020.0 " + std::string(40, 'A') + "1 0001Z");
    t.node.lineAt(ready, "DX de K1ABC: 14020.0 OH2BH " + binary + " 0001Z");
    t.node.lineAt(ready, "DX de K1ABC: 99999.9 OH2XX 0001Z");
    t.node.lineAt(ready, "DX de K1ABC: 14020.0 \x1b[2J 0001Z");
    t.sim.at(ready + 500).snapshot("map").keys("Alt+G").snapshot("window").keys("Esc");
    t.sim.at(ready + 700).type("LY2AA 1").keys("Ctrl+Enter");
    t.run();
    EXPECT_EQ(t.mapRows("map"), (Rows{"14020.0 OH2BH        M", "14030.0 -----------------"}));
    for (int r = 14; r <= 20; ++r)
        for (char c : t.sim.snapshotOf("window").text(3, r, 51)) EXPECT_TRUE(c >= ' ' && c <= '~');
    const auto lines = t.logged();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(55, 6), "LY2AA ");
    EXPECT_TRUE(t.scriptEnded);
}

TEST(Cluster, WithoutANodeTheKeysSaySoAndTheCheckAreaStaysAsItWas) {
    for (const char* key : {"Ctrl+G", "Alt+G", "Alt+P"}) {
        TavrixRun t;
        scriptToOperating(t.sim);
        if (key[0] == 'C') t.sim.at(ready).key(ctrlG);
        else t.sim.at(ready).keys(key);
        t.run();
        EXPECT_EQ(t.row(21, 55, 26), " No cluster node is set") << key;
        EXPECT_EQ(t.row(2, 55, 26), "") << key;
    }
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.at(ready).key(ctrlG).keys("Alt+G Alt+P");
    t.sim.at(ready + 100).type("LY2AA 1").keys("Ctrl+Enter");
    t.run();
    ASSERT_EQ(qsoLines(TavrixRun::readFile("DL1ABC.LOG")).size(), 1u);
    EXPECT_TRUE(t.sim.notices().empty());

    // A node named that cannot be reached: one notice.
    TavrixRun unreachable;
    TavrixRun::writeFile("tavrix.conf", "cluster = node.example:7300\n");
    scriptToOperating(unreachable.sim);
    unreachable.run();
    EXPECT_EQ(unreachable.sim.notices(), Rows{"The cluster node node.example:7300 cannot be reached"});
}

}  // namespace
