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
    EXPECT_EQ(state.ownCall, "DL1ABC");
    EXPECT_EQ(state.band, 4);
    EXPECT_EQ(state.mode, Mode::Cw);
    EXPECT_EQ(state.loggingMode, LoggingMode::Operating);
    EXPECT_EQ(state.cwPort, 2);
    EXPECT_EQ(state.categoryIndex, 1);
    EXPECT_EQ(state.sentText, "057");
    EXPECT_EQ(state.sendZeroAs, 'T');
    EXPECT_EQ(state.cwSpeedStep, 14);
    EXPECT_EQ(state.pttDelayMs, 25);
    EXPECT_EQ(state.speedCalibration, 59);
    EXPECT_EQ(state.settingsFound, 4);
    EXPECT_TRUE(okShown());
}

TEST_F(Configuration, AMissingFileChangesNothing) {
    readConfiguration();
    EXPECT_EQ(state.speedCalibration, 100);
    EXPECT_EQ(state.settingsFound, 0);
    EXPECT_TRUE(state.ownCall.empty());
}

TEST_F(Configuration, AFileWithOnlyTheCallsignLine) {
    read("OH2XYZ\n");  // LF line ends are read too
    EXPECT_EQ(state.ownCall, "OH2XYZ");
    EXPECT_EQ(state.settingsFound, 1);
    EXPECT_EQ(state.band, 2);
    EXPECT_EQ(state.speedCalibration, 100);
}

TEST_F(Configuration, CallsignLinesOfTwoAndFifteenCharacters) {
    read("AB\r\n");
    EXPECT_TRUE(state.ownCall.empty());
    EXPECT_EQ(state.settingsFound, 0);
    read("ES1ABCDEFGHIJKL\r\n");
    EXPECT_EQ(state.ownCall, "ES1ABCDEFGHI");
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
        EXPECT_EQ(state.categoryIndex, c.category) << c.line2;
        EXPECT_EQ(state.settingsFound, c.found) << c.line2;
    }
    EXPECT_EQ(state.band, 2);  // "9" is no band
}

TEST_F(Configuration, KeyingLineFields) {
    read("\r\n\r\n\r\nT19\r\n");
    EXPECT_EQ(state.sendZeroAs, 'T');
    EXPECT_EQ(state.sendOneAs, '1');
    EXPECT_EQ(state.sendNineAs, '9');
    EXPECT_EQ(state.cwSpeedStep, 14);
    EXPECT_EQ(state.pttDelayMs, 0);
    EXPECT_EQ(state.speedCalibration, 250);
    EXPECT_FALSE(okShown());

    resetContestState();
    read("\r\n\r\n\r\nOAN05-01100\r\n");
    EXPECT_EQ(state.sendZeroAs, 'O');
    EXPECT_EQ(state.sendOneAs, 'A');
    EXPECT_EQ(state.sendNineAs, 'N');
    EXPECT_EQ(state.cwSpeedStep, 5);
    EXPECT_EQ(state.pttDelayMs, 25);  // a negative delay is not taken
    EXPECT_EQ(state.speedCalibration, 100);

    resetContestState();
    read("\r\n\r\n\r\nX2723 12ab\r\n");
    EXPECT_EQ(state.sendZeroAs, 'T');
    EXPECT_EQ(state.sendOneAs, '1');
    EXPECT_EQ(state.cwSpeedStep, 14);  // 23 is no speed step
    EXPECT_EQ(state.pttDelayMs, 12);   // leading blanks are allowed
    EXPECT_EQ(state.speedCalibration, 250);
}

TEST_F(Configuration, SentTextKeepsFourCharacters) {
    read("\r\n\r\n123456\r\n");
    EXPECT_EQ(state.sentText, "1234");
}

TEST_F(Configuration, WrittenFieldsAndWidths) {
    state.ownCall = "DL1ABC/P";
    state.band = 6;
    state.mode = Mode::Ssb;
    state.loggingMode = LoggingMode::Training;
    state.cwPort = 7;
    state.categoryIndex = 12;
    state.sentText = "0042";
    state.sendZeroAs = '0';
    state.cwSpeedStep = 5;
    state.pttDelayMs = 7;
    state.speedCalibration = 1234;
    writeConfiguration();
    EXPECT_EQ(TavrixRun::readFile("TAVRIX.INI"), "DL1ABC/P\r\n623712\r\n0042\r\n0190500712" "3\r\n");
    resetContestState();
    readConfiguration();
    EXPECT_EQ(state.ownCall, "DL1ABC/P");
    EXPECT_EQ(state.categoryIndex, 12);
    EXPECT_EQ(state.speedCalibration, 123);
}

}  // namespace
}  // namespace tavrix
