// The check area: the partial list and the dupe line while a callsign is typed, the call
// history and the needed-on window.
#include "logger/screen/check_area.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "logger/app/tavrix.h"
#include "logger/app/band_mode.h"
#include "logger/scoring/callsign_analysis.h"
#include "logger/scoring/prefix_table.h"
#include "logger/state/contest_state.h"
#include "tests/support/sim_test.h"
#include "tests/support/tavrix_run.h"

namespace tavrix {
namespace {

class CheckArea : public test::SimTest {
protected:
    // Worked on a band and mode, as the commit scores it.
    static void work(const std::string& call, int band = 4, Mode mode = Mode::Cw) {
        tally().add(contactOn(band, mode, call), CallAnalysis{}, false);
    }
    // Known stations, as the station list gives them.
    static void knowStations(const std::vector<std::string>& calls) {
        std::vector<WorkedEntry> entries;
        for (const std::string& call : calls) entries.push_back(workedEntry(call, '*'));
        std::sort(entries.begin(), entries.end());
        tally().setKnownStations(std::move(entries));
    }
    // The band chosen, and a contact cycle begun on it.
    static void onBand(int band) {
        setBand(band);
        resetContactCycle(entry().cycle);
    }
    // The shipped prefix table, and the callsign typed and analysed.
    static void analyse(const std::string& call) {
        if (tables().prefixTable.empty()) {
            test::TavrixRun::installDataFile("DXCC.lst");
            ASSERT_TRUE(loadPrefixTable());
        }
        retypeCall(call);
        analyseWorkedCall();
    }
};

TEST_F(CheckArea, PartialListSlotsAndColours) {
    std::vector<std::string> known;
    for (int i = 0; i < 60; ++i) known.push_back("AB" + std::to_string(10 + i) + "X");
    known.push_back("ZZAB");
    known.push_back("ZZZZZZZZZAB");  // "AB" from character 10: no match
    knowStations(known);
    work("AB11X", entry().band, entry().mode);
    typeOnEntryLine("AB");
    showWorkedBefore();
    const auto& s = sim.screen();
    EXPECT_EQ(s.text(55, 2, 8), "AB10X   ");
    EXPECT_EQ(s.cell(55, 2).textColour(), 7);   // entry 11: not worked here
    EXPECT_EQ(s.cell(55, 3).textColour(), 12);  // entry 12: worked on this band and mode
    EXPECT_EQ(s.cell(55, 2).background(), 1);
    EXPECT_EQ(s.text(55, 18, 8), "AB26X   ");
    EXPECT_EQ(s.text(63, 2, 8), "AB27X   ");
    EXPECT_EQ(s.text(71, 17, 8), "AB59X   ");  // the 50th match: slot 49
    EXPECT_EQ(s.text(71, 18, 8), "        ");
    EXPECT_FALSE(entry().line.isDupe);
}

// A record as the commit keeps it: date, band, mode, time, callsign, sent, received, points.
QsoRecord record(const char* band, const char* mode, const char* time, const char* call,
                 const char* sent, const char* rcvd) {
    return {.date = "2007-05-19",
            .band = band,
            .mode = mode,
            .time = time,
            .call = call,
            .sent = sent,
            .received = rcvd,
            .points = "10",
            .mult = "LY  ",
            .frequency = {}};
}

TEST_F(CheckArea, TheDupeLineShowsTheLatestContactOnThisBandAndMode) {
    onBand(4);
    work("LY2ABC", 4, Mode::Cw);
    for (const QsoRecord& r : {record("14 ", "CW", "1201", "LY2ABC", "001 ", "005 "),
                               record("14 ", "CW", "1305", "LY2ABC", "007 ", "012 "),
                               record("7  ", "CW", "1400", "LY2ABC", "009 ", "020 ")})
        logBook().add(r);
    typeOnEntryLine("LY2ABC");
    showWorkedBefore();
    const auto& s = sim.screen();
    EXPECT_TRUE(entry().line.isDupe);
    EXPECT_EQ(s.text(55, 19, 26), " Mc  MD UT     Sent Rcvd  ");
    EXPECT_EQ(s.text(55, 20, 26), " 14  CW 13:05  007  012   ");
    EXPECT_EQ(s.cell(56, 19).attr, 0x71);  // entry 4 on entry 11
    EXPECT_EQ(s.cell(56, 20).textColour(), 15);
    EXPECT_EQ(s.text(44, 21, 6), " DUPE ");
    EXPECT_EQ(s.cell(45, 21).attr, 0x4E);
    EXPECT_EQ(s.cursorColumn(), 26);
    EXPECT_EQ(s.cursorRow(), 21);

    onBand(3);  // worked on another band only: no dupe, not in the worked colour
    showWorkedBefore();
    EXPECT_FALSE(entry().line.isDupe);
    EXPECT_EQ(s.text(44, 21, 6), "      ");
    EXPECT_EQ(s.cell(55, 2).textColour(), 7);
}

TEST_F(CheckArea, CallHistoryListsEveryContactAndScrolls) {
    for (int i = 0; i < 25; ++i)
        logBook().add(
            record("14 ", i % 2 ? "CW" : "PH", "1200", "LY2ABC", "001 ", (std::to_string(100 + i) + " ").c_str()));
    logBook().add(record("14 ", "CW", "1200", "OH2BH", "001 ", "999 "));
    typeOnEntryLine("LY2ABC");
    showCallHistory();
    const auto& s = sim.screen();
    EXPECT_EQ(s.text(55, 2, 25), " 14  CW 12:00  001  107  ");  // the oldest shown: the 8th
    EXPECT_EQ(s.text(55, 3, 25), " 14  PH 12:00  001  108  ");  // every band and mode
    EXPECT_EQ(s.text(55, 19, 25), " 14  PH 12:00  001  124  ");
    EXPECT_EQ(s.text(55, 20, 5), "     ");

    resetContestState();
    platform::SimBackend fresh;
    platform::installBackend(&fresh);
    typeOnEntryLine("LY2ABC");
    showCallHistory();
    EXPECT_EQ(fresh.screen().text(55, 2, 10), "          ");  // nothing matches: nothing drawn
    EXPECT_EQ(fresh.screen().cell(55, 2).attr, 0x07);
    platform::installBackend(&sim);
}

TEST_F(CheckArea, NeededOnShowsTheBandsStillMissing) {
    analyse("LY2ABC");
    for (int band : {1, 3}) {
        QsoRecord contact = contactOn(band, Mode::Cw, "LY2ABC");
        scoreQso(tally(), contact, 4);
    }
    showNeededOn();
    EXPECT_EQ(sim.screen().text(55, 19, 26), "LY needed on:             ");
    EXPECT_EQ(sim.screen().text(55, 20, 26), "3.5  14  21  28           ");
    EXPECT_EQ(sim.screen().cell(55, 19).attr, 0x17);  // entry 11 on entry 4
    for (int band = 1; band <= bandCount; ++band) {
        QsoRecord contact = contactOn(band, Mode::Ssb, "LY2ABC");
        scoreQso(tally(), contact, 4);
    }
    sim.screen().setWindow(55, 19, 80, 20);
    sim.screen().clearWindow();
    showNeededOn();
    EXPECT_EQ(sim.screen().text(55, 19, 3), "   ");
    analyse("Q1ABC");  // no area
    ASSERT_EQ(entry().areaIndex, 0);
    showNeededOn();
    EXPECT_EQ(sim.screen().text(55, 19, 3), "   ");
}

}  // namespace
}  // namespace tavrix
