#include "logger/scoring/worked_table.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "logger/state/contest_state.h"
#include "platform/sim/sim_backend.h"
#include "tests/support/sim_test.h"

namespace tavrix {
namespace {

class WorkedTable : public test::SimTest {
protected:
    // Records the callsign on a band and mode, as the commit does; true for a dupe.
    bool work(const std::string& call, int band = 4, Mode mode = Mode::Cw) {
        return tally().add(contactOn(band, mode, call), CallAnalysis{}, false).dupe;
    }
    // Known stations, as the station list gives them.
    static void knowStations(std::vector<std::string> calls) {
        std::vector<WorkedEntry> entries;
        for (const std::string& call : calls) entries.push_back(workedEntry(call, '*'));
        std::sort(entries.begin(), entries.end());
        tally().setKnownStations(std::move(entries));
    }
    std::vector<std::string> calls() const {
        std::vector<std::string> out;
        for (const auto& e : tally().workedTable()) out.emplace_back(workedKey(e));
        return out;
    }
};

TEST_F(WorkedTable, DupesAreByBandAndMode) {
    EXPECT_FALSE(work("LY2ABC", 4, Mode::Cw));
    EXPECT_TRUE(work("LY2ABC", 4, Mode::Cw));
    EXPECT_FALSE(work("LY2ABC", 4, Mode::Ssb));
    EXPECT_FALSE(work("LY2ABC", 3, Mode::Cw));
    EXPECT_EQ(tally().workedTable().size(), 1u);
    EXPECT_EQ(tally().workedTable()[0].view(), "LY2ABC        1 11     ");
}

TEST_F(WorkedTable, CallsignsThatAgreeInTenCharactersShareAnEntry) {
    EXPECT_FALSE(work("DL1ABCD/QRP"));
    EXPECT_TRUE(work("DL1ABCD/QRO"));
    EXPECT_EQ(tally().workedTable().size(), 1u);
}

TEST_F(WorkedTable, InsertionsKeepTheOrder) {
    for (const char* call : {"M0AAA", "A1AAA", "Z9ZZZ", "K1ABC", "K1AB", "9A1A", "M0AAB"}) work(call);
    EXPECT_EQ(calls(), (std::vector<std::string>{"9A1A      ", "A1AAA     ", "K1AB      ",
                                                 "K1ABC     ", "M0AAA     ", "M0AAB     ",
                                                 "Z9ZZZ     "}));
    EXPECT_TRUE(std::is_sorted(tally().workedTable().begin(), tally().workedTable().end()));
}

TEST_F(WorkedTable, ContactsAddEntriesOnlyBelow6000AndWithMemoryLeft) {
    std::vector<std::string> known;
    for (int i = 0; i < 6100; ++i) known.push_back("S" + std::to_string(100000 + i));
    knowStations(known);
    EXPECT_FALSE(work("ES1ABC"));
    EXPECT_FALSE(work("ES1ABC"));  // not recorded, so never a dupe
    EXPECT_EQ(tally().workedTable().size(), 6100u);
    EXPECT_FALSE(work("S100005"));  // a known station is still marked
    EXPECT_TRUE(work("S100005"));

    resetContestState();
    sim.setFreeMemory(23);
    EXPECT_FALSE(work("ES1ABC"));
    EXPECT_TRUE(tally().workedTable().empty());
}

TEST_F(WorkedTable, ABatchFindsWhatContactsOneByOneFind) {
    struct Case {
        int known;     // station-list entries S100000, S100002, ...
        int contacts;  // S1xxxxx callsigns over two bands, each worked several times
    };
    // The dupe answers of the contacts and the table they leave.
    auto workAll = [this](Case c, bool batched) {
        resetContestState();
        std::vector<std::string> known;
        for (int i = 0; i < c.known; ++i) known.push_back("S" + std::to_string(100000 + 2 * i));
        knowStations(known);
        if (batched) tally().beginBatch();
        std::vector<bool> dupes;
        for (int i = 0; i < c.contacts; ++i)
            dupes.push_back(work("S" + std::to_string(100000 + i * 7919 % 1500), 1 + i % 2));
        for (const char* call : {"DL1ABCD/QRP", "DL1ABCD/QRO", "DL1ABCD"})
            dupes.push_back(work(call));
        if (batched) tally().endBatch();
        std::vector<std::string> table;
        for (const WorkedEntry& e : tally().workedTable()) table.push_back(e.str());
        return std::pair{dupes, table};
    };
    for (Case c : {Case{0, 4000}, Case{1000, 4000}, Case{5990, 40}}) {
        const auto [dupes, table] = workAll(c, false);
        const auto [batchDupes, batchTable] = workAll(c, true);
        EXPECT_EQ(batchDupes, dupes) << c.known << " known, " << c.contacts << " contacts";
        EXPECT_EQ(batchTable, table) << c.known << " known, " << c.contacts << " contacts";
        EXPECT_TRUE(std::is_sorted(table.begin(), table.end()));
    }
}

TEST_F(WorkedTable, AFreshTallyKeepsTheKnownStationsUnmarked) {
    knowStations({"OH2BH", "DL1ABC"});
    work("DL1ABC");
    work("LY2ABC", 3, Mode::Ssb);
    const Tally fresh = tally().fresh();
    std::vector<std::string> table;
    for (const WorkedEntry& e : fresh.workedTable()) table.emplace_back(e.view());
    const std::string unmarked(12, ' ');
    EXPECT_EQ(table, (std::vector<std::string>{"DL1ABC    " + unmarked + "*",
                                               "OH2BH     " + unmarked + "*"}));
}

}  // namespace
}  // namespace tavrix
