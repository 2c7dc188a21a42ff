/*
 * Writes STNS.LST under a relative name, loads it and compares the worked table with the expected
 * entries, covering parsing, order, the size cap and short memory.
 */
#include "logger/training/station_list.h"

#include <gtest/gtest.h>

#include <fstream>

#include "logger/state/contest_state.h"
#include "platform/sim/sim_backend.h"
#include "tests/support/temp_folder.h"
#include "tests/support/sim_test.h"

namespace tavrix {
namespace {

class StationList : public test::SimTest {};

TEST_F(StationList, LinesBecomeSortedStationEntries) {
    // Six lines give six entries: the blank one sorts first, the repeated call stays twice, " 599"
    // is dropped at the space, and the 13-character call is cut to ten.
    std::ofstream("STNS.LST") << "UA1ABC 599\r\nOH2BH\r\n\r\nDL1ABCDEFGHIJ\r\nOH2BH\nAA1A\n";
    loadStationList();
    const std::vector<std::string> expected = {
        std::string(22, ' ') + "*",
        "AA1A      " + std::string(12, ' ') + "*",
        "DL1ABCDEFG" + std::string(12, ' ') + "*",
        "OH2BH     " + std::string(12, ' ') + "*",
        "OH2BH     " + std::string(12, ' ') + "*",
        "UA1ABC    " + std::string(12, ' ') + "*",
    };
    std::vector<std::string> table;
    for (const WorkedEntry& e : tally().workedTable()) table.push_back(e.str());
    EXPECT_EQ(table, expected);
    EXPECT_EQ(tally().workedTable().size(), 6);
    EXPECT_EQ(sim.screen().text(28, 12, 24), std::string(24, ' '));  // the notice is gone
}

TEST_F(StationList, AtMost7000AreLoadedAndAMissingFileLoadsNothing) {
    loadStationList();
    EXPECT_TRUE(tally().workedTable().empty());
    {
        std::ofstream out("STNS.LST");
        for (int i = 7100; i > 0; --i) out << "S" << i << "\n";
    }
    loadStationList();
    EXPECT_EQ(tally().workedTable().size(), 7000);
    EXPECT_TRUE(std::is_sorted(tally().workedTable().begin(), tally().workedTable().end()));
    // Text order puts S1000 before S101. The names run downwards, so the first 7000 lines end at
    // S101; had S1 been loaded, it would be in front.
    EXPECT_EQ(tally().workedTable().front().view().substr(0, 10), "S1000     ");
    EXPECT_EQ(tally().workedTable().back().view().substr(0, 10), "S999      ");
}

TEST_F(StationList, ShortMemorySkipsEntries) {
    std::ofstream("STNS.LST") << "OH2BH\n";
    // With this little memory even a single line adds no entry.
    sim.setFreeMemory(20);
    loadStationList();
    EXPECT_TRUE(tally().workedTable().empty());
}

}  // namespace
}  // namespace tavrix
