// The check area while a callsign is typed: the partial list from the station list, the
// needed-on window when the field is left; the prefix table's missing-file window.
#include <gtest/gtest.h>

#include "tests/support/tavrix_run.h"

namespace {

using namespace test;
using tavrix::entry;
using tavrix::tables;

TEST(CheckArea, TypingShowsThePartialListAndLeavingTheFieldTheNeededBands) {
    TavrixRun t;
    TavrixRun::writeFile("STNS.LST", "LY2ABC\r\nLY2ABD\r\nES1LY2\r\nOH2BH\r\nLY1AA\r\n");
    scriptToOperating(t.sim);
    t.sim.type("L").snapshot("one").type("Y2").snapshot("three").type("AB").snapshot("five")
        .type(" ");
    t.run();
    const auto& one = t.sim.snapshotOf("one");
    EXPECT_EQ(rowOf(one, 2, 55, 26), "");  // one character: no list
    const auto& three = t.sim.snapshotOf("three");
    EXPECT_EQ(rowOf(three, 2, 55, 8), "ES1LY2");
    EXPECT_EQ(rowOf(three, 3, 55, 8), "LY2ABC");
    EXPECT_EQ(rowOf(three, 4, 55, 8), "LY2ABD");
    EXPECT_EQ(rowOf(three, 5, 55, 8), "");
    EXPECT_EQ(three.cell(55, 3).textColour(), 7);  // scheme 1 entry 11: not worked
    EXPECT_EQ(three.cell(55, 3).background(), 1);
    const auto& five = t.sim.snapshotOf("five");
    EXPECT_EQ(rowOf(five, 2, 55, 8), "LY2ABC");
    EXPECT_EQ(rowOf(five, 3, 55, 8), "LY2ABD");
    EXPECT_EQ(rowOf(five, 4, 55, 8), "");

    // Leaving the field: the callsign's area is still needed on every band.
    EXPECT_EQ(t.row(19, 55, 26), "LY needed on:");
    EXPECT_EQ(t.row(20, 55, 26), "1.8  3.5  7  14  21  28");
    EXPECT_EQ(entry().areaIndex, 208);
    EXPECT_EQ(entry().line.activeField, tavrix::Field::Number);
}

TEST(CheckArea, CtrlCTurnsTheNeededOnWindowOff) {
    TavrixRun t;
    scriptToOperating(t.sim);
    t.sim.keys("Ctrl+C").type("DL1ABC ");
    t.run();
    EXPECT_EQ(t.row(19, 55, 26), "");
    EXPECT_GT(entry().areaIndex, 6);
}

TEST(CheckArea, EscClearsTheListAndTheCallsign) {
    TavrixRun t;
    TavrixRun::writeFile("STNS.LST", "LY2ABC\r\n");
    scriptToOperating(t.sim);
    t.sim.type("LY2").snapshot("typed").keys("Esc");
    t.run();
    EXPECT_EQ(rowOf(t.sim.snapshotOf("typed"), 2, 55, 8), "LY2ABC");
    EXPECT_EQ(t.row(2, 55, 26), "");
    EXPECT_EQ(entry().line.callField, "");
}

TEST(PrefixTable, AMissingFileIsReportedAndAltXEndsTheProgram) {
    {
        TavrixRun t;
        std::filesystem::remove("DXCC.lst");
        t.sim.snapshot("missing").type("x").snapshot("memory");
        t.run();
        const auto& missing = t.sim.snapshotOf("missing");
        EXPECT_EQ(rowOf(missing, 5, 40, 33), "  FILE \"DXCC.lst\" IS NOT FOUND");
        EXPECT_EQ(rowOf(missing, 8, 40, 33), "     in Russian the Contest)");
        EXPECT_EQ(rowOf(missing, 10, 40, 33), "           \"Alt+X\" to EXIT...");
        EXPECT_EQ(missing.cell(40, 5).attr, 0x1F);
        EXPECT_EQ(rowOf(t.sim.snapshotOf("memory"), 10, 28, 27), "  400 kB of free memory");
        EXPECT_TRUE(tables().prefixTable.empty());
    }
    {
        TavrixRun t;
        std::filesystem::remove("DXCC.lst");
        t.sim.keys("Alt+X").type(" ");
        t.run();
        EXPECT_EQ(t.exitCode, 0);
        EXPECT_EQ(t.sim.keysLeft(), 1u);
    }
}

TEST(PrefixTable, AtMost400LinesOf255Characters) {
    TavrixRun t;
    {
        std::ofstream out("DXCC.lst", std::ios::binary);
        out << "1 " << std::string(300, 'A') << "\r\n";
        for (int i = 2; i <= 401; ++i) out << "2 Q" << i << ",\r\n";
    }
    t.run();
    ASSERT_EQ(tables().prefixTable.size(), 400u);
    EXPECT_EQ(tables().prefixTable[0].size(), 255u);
    EXPECT_EQ(tables().prefixTable[399], "2 Q400,");
}

}  // namespace
