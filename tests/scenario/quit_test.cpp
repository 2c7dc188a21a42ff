// The quit question and the way out.
#include <gtest/gtest.h>

#include <cerrno>

#include "tests/support/tavrix_run.h"

namespace {

using namespace test;

// Plays the set-up dialogue, asks the quit question, and checks the screen, the exit code and the
// settings file. Scripting only queues keys and snapshots; nothing happens until t.run(), so files
// and injected failures must be prepared before it and results read after it.
void scriptSetup(platform::SimBackend& sim) { sim.type(" dl1abc\ry\rJo\r\rX\r\r\r\rn").after(100); }

TEST(Quit, AnyKeyButYRestoresTheRowAndReturnsToTheContact) {
    TavrixRun t;
    scriptSetup(t.sim);
    t.sim.keys("Alt+Q")
        .snapshot("question")
        .type("n")
        .keys("Alt+X F1")  // an extended answer: both codes are taken
        .snapshot("back")
        .keys("Alt+Q")
        .type("Y");
    t.run();
    EXPECT_EQ(t.exitCode, 0);
    EXPECT_EQ(rowOf(t.sim.snapshotOf("question"), 22, 9, 39),
              "   Do you really want to quit?  (Y/N)");
    EXPECT_EQ(t.sim.snapshotOf("question").cell(9, 22).attr, 0x4F);
    const auto& back = t.sim.snapshotOf("back");
    // The question covered part of the box's bottom edge, so after two refusals the line (0xC4)
    // must be back up to its corner (0xD9) in column 54.
    for (int column = 9; column < 54; ++column) EXPECT_EQ(back.cell(column, 22).ch, 0xC4) << column;
    EXPECT_EQ(back.cell(54, 22).ch, 0xD9);
    EXPECT_EQ(back.cell(9, 22).attr, 0x17);  // scheme 1: entry 8 on entry 1
    EXPECT_TRUE(platform::fileExists("TAVRIX.INI"));
}

TEST(Quit, YesWritesTheSettingsAndEndsWithCodeZero) {
    TavrixRun t;
    // Different old content makes the final comparison prove that the file was replaced as a
    // whole.
    TavrixRun::writeFile("TAVRIX.INI", "OLD1\r\n");
    t.sim.type(" ").keys("Esc");
    scriptSetup(t.sim);
    t.sim.keys("Alt+X").snapshot("writing").type("y");
    t.run();
    EXPECT_EQ(t.exitCode, 0);
    EXPECT_EQ(TavrixRun::readFile("TAVRIX.INI"), "DL1ABC\r\n21111\r\n001\r\nT1914025100\r\n");
    EXPECT_EQ(t.row(21), "");
}

}  // namespace

namespace {

TEST(Quit, AFileErrorEndsTheProgramWithAReportAndANonZeroCode) {
    test::TavrixRun t;
    t.sim.failFileOperationsNamed("put in place TAVRIX.INI", ENOSPC);  // the disk is full
    scriptSetup(t.sim);
    t.sim.keys("Alt+X").type("y");
    // Capturing must begin before the run, since the error report is written to stderr during it.
    testing::internal::CaptureStderr();
    t.run();
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(t.exitCode, 1);
    EXPECT_NE(report.find("tavrix: file error"), std::string::npos) << report;
    EXPECT_NE(report.find("TAVRIX.INI"), std::string::npos) << report;
    EXPECT_FALSE(std::filesystem::exists("TAVRIX.INI.tmp"));  // the new version takes no room
}

}  // namespace
