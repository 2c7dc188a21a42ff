#include "logger/scoring/worked_table.h"

#include <gtest/gtest.h>

#include "logger/screen/check_area.h"
#include "logger/state/contest_state.h"
#include "platform/sim/sim_backend.h"
#include "tests/support/sim_test.h"

namespace tavrix {
namespace {

class WorkedTable : public test::SimTest {
protected:
    // Records the callsign on a band and mode, as the commit does; true for a dupe.
    bool work(const std::string& call, int band = 4, Mode mode = Mode::Cw) {
        state.band = band;
        state.mode = mode;
        state.workedColumn = workedColumnOf(band, mode);
        return recordWorked(call + std::string(12 - std::min<size_t>(12, call.size()), ' '),
                            state.workedColumn);
    }
    std::vector<std::string> calls() const {
        std::vector<std::string> out;
        for (const auto& e : state.workedTable) out.push_back(e.substr(0, 10));
        return out;
    }
};

TEST_F(WorkedTable, DupesAreByBandAndMode) {
    EXPECT_FALSE(work("LY2ABC", 4, Mode::Cw));
    EXPECT_TRUE(work("LY2ABC", 4, Mode::Cw));
    EXPECT_FALSE(work("LY2ABC", 4, Mode::Ssb));
    EXPECT_FALSE(work("LY2ABC", 3, Mode::Cw));
    EXPECT_EQ(state.workedTable.size(), 1u);
    EXPECT_EQ(state.workedTable[0], "LY2ABC        1 11     ");
}

TEST_F(WorkedTable, CallsignsThatAgreeInTenCharactersShareAnEntry) {
    EXPECT_FALSE(work("DL1ABCD/QRP"));
    EXPECT_TRUE(work("DL1ABCD/QRO"));
    EXPECT_EQ(state.workedCount, 1);
}

TEST_F(WorkedTable, InsertionsKeepTheOrder) {
    for (const char* call : {"M0AAA", "A1AAA", "Z9ZZZ", "K1ABC", "K1AB", "9A1A", "M0AAB"}) work(call);
    EXPECT_EQ(calls(), (std::vector<std::string>{"9A1A      ", "A1AAA     ", "K1AB      ",
                                                 "K1ABC     ", "M0AAA     ", "M0AAB     ",
                                                 "Z9ZZZ     "}));
    EXPECT_TRUE(std::is_sorted(state.workedTable.begin(), state.workedTable.end()));
}

TEST_F(WorkedTable, ContactsAddEntriesOnlyBelow6000AndWithMemoryLeft) {
    for (int i = 0; i < 6100; ++i) state.workedTable.push_back(workedEntry("S" + std::to_string(100000 + i), '*'));
    state.workedCount = 6100;
    EXPECT_FALSE(work("ES1ABC"));
    EXPECT_FALSE(work("ES1ABC"));  // not recorded, so never a dupe
    EXPECT_EQ(state.workedCount, 6100);
    EXPECT_FALSE(work("S100005"));  // a known station is still marked
    EXPECT_TRUE(work("S100005"));

    resetContestState();
    sim.setFreeMemory(23);
    EXPECT_FALSE(work("ES1ABC"));
    EXPECT_TRUE(state.workedTable.empty());
}

TEST_F(WorkedTable, PartialListSlotsAndColours) {
    for (int i = 0; i < 60; ++i) state.workedTable.push_back(workedEntry("AB" + std::to_string(10 + i) + "X", '*'));
    state.workedTable.push_back(workedEntry("ZZAB", '*'));
    state.workedTable.push_back(workedEntry("ZZZZZZZZZAB", '*'));  // "AB" from character 10: no match
    state.workedTable[1][state.workedColumn - 1] = '1';
    state.entry.callField = "AB";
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
    EXPECT_FALSE(state.entry.isDupe);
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

TEST_F(WorkedTable, TheDupeLineShowsTheLatestContactOnThisBandAndMode) {
    state.band = 4;
    state.workedColumn = 1 + 2 * 4 + 8;
    state.workedTable = {workedEntry("LY2ABC", ' ')};
    state.workedTable[0][state.workedColumn - 1] = '1';
    state.qsoList = {record("14 ", "CW", "1201", "LY2ABC", "001 ", "005 "),
                     record("14 ", "CW", "1305", "LY2ABC", "007 ", "012 "),
                     record("7  ", "CW", "1400", "LY2ABC", "009 ", "020 ")};
    state.entry.callField = "LY2ABC";
    state.entry.cursor = 6;
    showWorkedBefore();
    const auto& s = sim.screen();
    EXPECT_TRUE(state.entry.isDupe);
    EXPECT_EQ(s.text(55, 19, 26), " Mc  MD UT     Sent Rcvd  ");
    EXPECT_EQ(s.text(55, 20, 26), " 14  CW 13:05  007  012   ");
    EXPECT_EQ(s.cell(56, 19).attr, 0x71);  // entry 4 on entry 11
    EXPECT_EQ(s.cell(56, 20).textColour(), 15);
    EXPECT_EQ(s.text(44, 21, 6), " DUPE ");
    EXPECT_EQ(s.cell(45, 21).attr, 0x4E);
    EXPECT_EQ(s.cursorColumn(), 26);
    EXPECT_EQ(s.cursorRow(), 21);

    state.band = 3;  // worked on another band only: no dupe, not in the worked colour
    state.workedColumn = 1 + 2 * 3 + 8;
    showWorkedBefore();
    EXPECT_FALSE(state.entry.isDupe);
    EXPECT_EQ(s.text(44, 21, 6), "      ");
    EXPECT_EQ(s.cell(55, 2).textColour(), 7);
}

TEST_F(WorkedTable, CallHistoryListsEveryContactAndScrolls) {
    for (int i = 0; i < 25; ++i)
        state.qsoList.push_back(
            record("14 ", i % 2 ? "CW" : "PH", "1200", "LY2ABC", "001 ", (std::to_string(100 + i) + " ").c_str()));
    state.qsoList.push_back(record("14 ", "CW", "1200", "OH2BH", "001 ", "999 "));
    state.entry.callField = "LY2ABC";
    showCallHistory();
    const auto& s = sim.screen();
    EXPECT_EQ(s.text(55, 2, 25), " 14  CW 12:00  001  107  ");  // the oldest shown: the 8th
    EXPECT_EQ(s.text(55, 3, 25), " 14  PH 12:00  001  108  ");  // every band and mode
    EXPECT_EQ(s.text(55, 19, 25), " 14  PH 12:00  001  124  ");
    EXPECT_EQ(s.text(55, 20, 5), "     ");

    resetContestState();
    platform::SimBackend fresh;
    platform::installBackend(&fresh);
    state.entry.callField = "LY2ABC";
    showCallHistory();
    EXPECT_EQ(fresh.screen().text(55, 2, 10), "          ");  // nothing matches: nothing drawn
    EXPECT_EQ(fresh.screen().cell(55, 2).attr, 0x07);
    platform::installBackend(&sim);
}

}  // namespace
}  // namespace tavrix
