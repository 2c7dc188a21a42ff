#include "logger/state/configuration.h"

#include <gtest/gtest.h>

#include "logger/state/contest_state.h"
#include "platform/sim/sim_backend.h"
#include "tests/support/tavrix_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/sim_test.h"

namespace tavrix {
namespace {

using test::TavrixRun;

class Configuration : public test::SimTest {
protected:
    void read(const std::string& contents) {
        TavrixRun::writeFile("TAVRIX.INI", contents);
        readConfiguration();
    }
    bool okShown() const { return sim.screen().text(1, 1, 3) == "Ok!"; }
};

TEST_F(Configuration, TheExampleFileSetsEveryStoredSetting) {
    read("DL1ABC\r\n41121\r\n057\r\nT1914025059\r\n");
    EXPECT_EQ(settings().ownCall, "DL1ABC");
    EXPECT_EQ(entry().band, 4);
    EXPECT_EQ(entry().mode, Mode::Cw);
    EXPECT_EQ(settings().loggingMode, LoggingMode::Operating);
    EXPECT_EQ(settings().cwPort, 2);
    EXPECT_EQ(settings().categoryIndex, 1);
    EXPECT_EQ(entry().sentText, "057");
    EXPECT_EQ(settings().sendZeroAs, 'T');
    EXPECT_EQ(settings().cwSpeedStep, 14);
    EXPECT_EQ(settings().pttDelayMs, 25);
    EXPECT_EQ(settings().speedCalibration, 59);
    EXPECT_EQ(setup().settingsFound, 4);
    EXPECT_TRUE(okShown());
}

TEST_F(Configuration, AMissingFileChangesNothing) {
    readConfiguration();
    EXPECT_EQ(settings().speedCalibration, 100);
    EXPECT_EQ(setup().settingsFound, 0);
    EXPECT_TRUE(settings().ownCall.empty());
}

TEST_F(Configuration, AFileWithOnlyTheCallsignLine) {
    read("OH2XYZ\n");  // LF line ends are read too
    EXPECT_EQ(settings().ownCall, "OH2XYZ");
    EXPECT_EQ(setup().settingsFound, 1);
    EXPECT_EQ(entry().band, 2);
    EXPECT_EQ(settings().speedCalibration, 100);
}

TEST_F(Configuration, CallsignLinesOfTwoAndFifteenCharacters) {
    read("AB\r\n");
    EXPECT_TRUE(settings().ownCall.empty());
    EXPECT_EQ(setup().settingsFound, 0);
    read("ES1ABCDEFGHIJKL\r\n");
    EXPECT_EQ(settings().ownCall, "ES1ABCDEFGHI");
}

TEST_F(Configuration, CategoryColumns) {
    struct Case {
        const char* line2;
        int category;
        int found;
    };
    for (Case c : {Case{"4112", 1, 2}, Case{"411210", 10, 3}, Case{"411216", 1, 2},
                   Case{"41123 ", 3, 3}, Case{"9x95", 1, 1}}) {
        resetContestState();
        read("\r\n" + std::string(c.line2) + "\r\n");
        EXPECT_EQ(settings().categoryIndex, c.category) << c.line2;
        EXPECT_EQ(setup().settingsFound, c.found) << c.line2;
    }
    EXPECT_EQ(entry().band, 2);  // "9" is no band
}

TEST_F(Configuration, KeyingLineFields) {
    read("\r\n\r\n\r\nT19\r\n");
    EXPECT_EQ(settings().sendZeroAs, 'T');
    EXPECT_EQ(settings().sendOneAs, '1');
    EXPECT_EQ(settings().sendNineAs, '9');
    EXPECT_EQ(settings().cwSpeedStep, 14);
    EXPECT_EQ(settings().pttDelayMs, 0);
    EXPECT_EQ(settings().speedCalibration, 250);
    EXPECT_FALSE(okShown());

    resetContestState();
    read("\r\n\r\n\r\nOAN05-01100\r\n");
    EXPECT_EQ(settings().sendZeroAs, 'O');
    EXPECT_EQ(settings().sendOneAs, 'A');
    EXPECT_EQ(settings().sendNineAs, 'N');
    EXPECT_EQ(settings().cwSpeedStep, 5);
    EXPECT_EQ(settings().pttDelayMs, 25);  // a negative delay is not taken
    EXPECT_EQ(settings().speedCalibration, 100);

    resetContestState();
    read("\r\n\r\n\r\nX2723 12ab\r\n");
    EXPECT_EQ(settings().sendZeroAs, 'T');
    EXPECT_EQ(settings().sendOneAs, '1');
    EXPECT_EQ(settings().cwSpeedStep, 14);  // 23 is no speed step
    EXPECT_EQ(settings().pttDelayMs, 12);   // leading blanks are allowed
    EXPECT_EQ(settings().speedCalibration, 250);
}

TEST_F(Configuration, SentTextKeepsFourCharacters) {
    read("\r\n\r\n123456\r\n");
    EXPECT_EQ(entry().sentText, "1234");
}

// Read and written back: every field in its column, the numbers with leading zeros to
// their widths; read again, the same settings.
TEST_F(Configuration, WrittenFieldsAndWidths) {
    read("DL1ABC/P\r\n623712\r\n0042\r\n01905  7 12\r\n");
    writeConfiguration();
    EXPECT_EQ(TavrixRun::readFile("TAVRIX.INI"), "DL1ABC/P\r\n623712\r\n0042\r\n01905007012\r\n");
    resetContestState();
    readConfiguration();
    EXPECT_EQ(settings().ownCall, "DL1ABC/P");
    EXPECT_EQ(entry().band, 6);
    EXPECT_EQ(entry().mode, Mode::Ssb);
    EXPECT_EQ(settings().loggingMode, LoggingMode::Training);
    EXPECT_EQ(settings().cwPort, 7);
    EXPECT_EQ(settings().categoryIndex, 12);
    EXPECT_EQ(entry().sentText, "0042");
    EXPECT_EQ(settings().sendZeroAs, '0');
    EXPECT_EQ(settings().cwSpeedStep, 5);
    EXPECT_EQ(settings().pttDelayMs, 7);
    EXPECT_EQ(settings().speedCalibration, 12);
}

}  // namespace
}  // namespace tavrix
